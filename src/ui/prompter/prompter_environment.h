#pragma once

#include <QList>
#include <QString>
#include <functional>
#include <optional>

#include "model/answer_display_mode.h"
#include "model/display_frames.h"
#include "ui/prompter/prompter_line.h"

class QWidget;

namespace orvane {

class Clipboard;
class PrompterModel;
struct PrompterSource;
class PrompterShortcuts;
class PrompterWindowController;
class UserDefaults;

// Receives fit reports; none withdraws the last one.
using PrompterFitSink = std::function<void(std::optional<PrompterFitReport>)>;

// What a host hands down to every prompter view it builds, with the defaults of a host that sets
// nothing: sample texts for the sample source, the height the panel has, and where the heights
// the views measure go.
struct PrompterEnvironment {
  // None: the sample answer the user defaults choose (PrompterSample::answer), read when used.
  std::optional<QString> sampleAnswer = std::nullopt;
  QString sampleGist = {};
  QString sampleFullTranslation = {};
  bool sampleStreaming = false;
  // None: PrompterSample::lines() in the sample's target language.
  std::optional<QList<PrompterLine>> sampleLines = std::nullopt;
  // The language the sample's translations are in (a LanguageOption id); none: the target of the
  // session the models follow (PrompterSample::targetLanguage).
  std::optional<QString> sampleTargetLanguage = std::nullopt;
  // The height available to the panel; none: the screen's.
  std::optional<double> visibleHeight = std::nullopt;
  std::optional<PrompterLine> cardLiveLine = std::nullopt;
  // Fit reports go here instead of the shared model when set.
  PrompterFitSink fitSink = {};
  // The caption bar's needed height goes here when set.
  std::function<void(double)> barNeedSink = {};
  // Without a bar-need sink or a fit sink, the caption bar's needed height goes to this
  // controller's caption-bar growth; none: nowhere.
  PrompterWindowController* windowController = nullptr;
  // Without a fit sink the notch form's fit reports go to this model; none: nowhere.
  PrompterModel* model = nullptr;
  // Where the gist and full-translation switches are read; none: their defaults.
  const UserDefaults* defaults = nullptr;
  // Where copy buttons put their text; none: the desktop clipboard.
  Clipboard* clipboard = nullptr;
  // The model whose tab and rescue-phrase selection the tabs and rescue modules share; none:
  // those modules are left out.
  PrompterModel* selectionModel = nullptr;
  // The answer hot keys the pager pages through and whose hints the modules show; none: the
  // arrows do nothing and no hints show.
  PrompterShortcuts* shortcuts = nullptr;
  // Builds the status module; none: the status module is left out.
  std::function<QWidget*(const PrompterSource& source, AnswerDisplayMode mode, QWidget* parent)>
      statusRow = {};
};

}  // namespace orvane
