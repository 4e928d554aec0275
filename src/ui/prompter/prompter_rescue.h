#pragma once

#include <QList>
#include <QWidget>

#include "model/notch_rescue_phrase.h"

class QVBoxLayout;

namespace orvane {

class Clipboard;
class CopyableRow;
class PrompterChoiceChip;
class PrompterModel;

// The rescue phrases: one chip per phrase, read once from the user's phrase file (the built-in
// four without a usable one); a chip toggles the phrase on show in the prompter model's
// selection, shown as a card that copies its Japanese and closes with its own button.
class PrompterRescue final : public QWidget {
  Q_OBJECT

 public:
  // `model` must outlive the view; `clipboard` none: the desktop's.
  PrompterRescue(double fontSize, PrompterModel& model, const QString& phraseFile,
                 Clipboard* clipboard, QWidget* parent = nullptr);

  const QList<NotchRescuePhrase>& phrases() const { return phrases_; }
  PrompterChoiceChip* chip(qsizetype index) const { return chips_.value(index); }
  CopyableRow* card() const { return card_; }
  QWidget* closeButton() const { return close_; }

 private:
  void refresh();

  double fontSize_;
  PrompterModel& model_;
  Clipboard* clipboard_;
  QList<NotchRescuePhrase> phrases_;
  QList<PrompterChoiceChip*> chips_;
  QVBoxLayout* column_ = nullptr;
  CopyableRow* card_ = nullptr;
  QWidget* close_ = nullptr;
};

}  // namespace orvane
