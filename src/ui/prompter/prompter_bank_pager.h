#pragma once

#include <QWidget>
#include <optional>

#include "ui/prompter/prompter_modules_rules.h"
#include "ui/windows/prompter_source.h"

class QLabel;
class QMenu;
class QPushButton;
class QToolButton;

namespace orvane {

class PrompterIconButton;
class PrompterShortcuts;

// The bank pager: the arrows page the question bank as the hot keys do, the title names the
// shown question and opens a menu of this session's recent questions and the bank by source,
// and the deepen button asks for an answer with examples. The sample shows a fixed row whose
// controls do nothing.
class PrompterBankPager final : public QWidget {
  Q_OBJECT

 public:
  // `shortcuts` (none: the arrows do nothing, no hints) must outlive the pager.
  PrompterBankPager(PrompterSource source, double fontSize, PrompterShortcuts* shortcuts,
                    QWidget* parent = nullptr);

  QString title() const;
  QToolButton* titleButton() const { return title_; }
  QPushButton* deepenButton() const { return deepen_; }
  PrompterIconButton* previousButton() const { return previous_; }
  PrompterIconButton* nextButton() const { return next_; }
  // The menu's content as it opens.
  void fillMenu(QMenu& menu) const;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  // One line, cut at the tail to the width the row leaves it.
  void setTitle(const QString& title);
  void applyTitle();

  void bankChanged();
  void refresh();
  void refreshHints();

  PrompterSource source_;
  PrompterShortcuts* shortcuts_;
  prompter_modules::PagerIndex index_;
  PrompterIconButton* previous_ = nullptr;
  PrompterIconButton* next_ = nullptr;
  QToolButton* title_ = nullptr;
  QPushButton* deepen_ = nullptr;
  QMenu* menu_ = nullptr;
  QString fullTitle_;
};

}  // namespace orvane
