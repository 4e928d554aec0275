#pragma once

// The prompter's answer module: for a live session what the reply assistant has for the
// question on screen (the rewritten or prepared bank answer, reply options, a waiting or
// no-match state) with copy, regenerate and queued-question actions, or the briefing note while
// a briefing is only recorded; for the sample source the sample answer. What shows is decided in
// `prompter_answer_content.h`; this widget renders it and forwards clicks to the store.

#include <QAbstractButton>
#include <QList>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>

#include "interview/bank/interview_entry.h"
#include "ui/design/design_color.h"
#include "ui/design/design_font.h"
#include "ui/prompter/prompter_answer_content.h"
#include "ui/prompter/prompter_environment.h"
#include "ui/windows/prompter_source.h"

class QLabel;
class QVBoxLayout;

namespace orvane {

class Clipboard;
class PrompterAnswerBlock;

// A borderless button around a label widget that fills the row; the whole row takes clicks.
class PrompterCopyButton : public QAbstractButton {
  Q_OBJECT

 public:
  PrompterCopyButton(QString text, QWidget* label, QWidget* parent = nullptr);
  // The text the button copies, as shown (readings still in it).
  const QString& copyText() const { return text_; }
  // A streamed rewrite grows the text in place.
  void setCopyText(const QString& text);
  QWidget* label() const { return label_; }

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString text_;
  QWidget* label_;
};

// A filled capsule with a symbol and a title: the regenerate button and the queued pill.
class PrompterPillButton : public QAbstractButton {
  Q_OBJECT

 public:
  struct Style {
    QString symbol = {};
    ColorToken fill = {};
    ColorToken text = {};
    std::optional<QString> trailing = std::nullopt;  // a second text at the right end, accented
    double fontSize = 12;
    QFont::Weight weight = QFont::DemiBold;
    double radius = 10;
    bool stretches = false;  // fills the row's width
  };
  PrompterPillButton(const QString& title, Style style, QWidget* parent = nullptr);

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  Style style_;
};

class PrompterAnswer : public QWidget {
 public:
  // `fontSize` is the form's answer font size; `compactMarker` is the notch form's.
  PrompterAnswer(PrompterSource source, double fontSize, bool compactMarker,
                 PrompterEnvironment environment, Scheduler& scheduler, bool reduceMotion,
                 QWidget* parent = nullptr);

  // Reads the store again; the store's change signals call it.
  void refresh();
  // Runs after each change of what shows, once it is laid out.
  void setChanged(std::function<void()> changed) { changed_ = std::move(changed); }

  // What shows now; none for the sample and the briefing note.
  const std::optional<PrompterLiveAnswerContent>& liveContent() const { return live_; }
  const std::optional<PrompterBriefingNoteContent>& briefingNote() const { return note_; }
  bool copied() const { return copied_; }
  QList<PrompterCopyButton*> copyButtons() const;
  PrompterAnswerBlock* answerBlock() const { return block_; }
  // The key of the round on screen (the heard question), for the tail following.
  std::optional<QString> roundKey() const;

 private:
  void build();
  void buildSample();
  void buildBriefing();
  void buildLive();
  void buildBankRows(const PrompterLiveAnswerContent& content);
  QLabel* addText(const QString& html, const FontToken& font, int maxLines = 0);
  void addRegenerate(const PrompterLiveAnswerContent& content);
  void copy(const QString& text);
  void clear();
  void finish();

  PrompterSource source_;
  double fontSize_;
  bool compactMarker_;
  PrompterEnvironment environment_;
  Scheduler& scheduler_;
  bool reduceMotion_;
  QVBoxLayout* column_;
  PrompterAnswerBlock* block_ = nullptr;
  PrompterCopyButton* rewriteButton_ = nullptr;
  std::optional<PrompterLiveAnswerContent> live_;
  std::optional<PrompterBriefingNoteContent> note_;
  bool built_ = false;
  bool copied_ = false;
  std::optional<InterviewEntry> hitEntry_;
  std::function<void()> changed_;
};

}  // namespace orvane
