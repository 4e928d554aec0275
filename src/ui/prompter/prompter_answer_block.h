#pragma once

// The answer pieces of the prompter: a suggested answer with its question and gist line, and
// the hint chips that wrap under it. They render what `prompter_answer_content.h` decides.

#include <QStringList>
#include <QWidget>

#include "ui/design/design_color.h"
#include "ui/design/design_motion.h"
#include "ui/prompter/prompter_answer_content.h"

class QLabel;
class QVBoxLayout;

namespace orvane {

class RubyAnswerView;

// The prompter's fixed colours by role, from the notch palette.
struct PrompterPalette {
  static constexpr ColorToken answer = NotchColor::selectedLabel;  // white
  static constexpr ColorToken secondary = NotchColor::textTertiary;
  static constexpr ColorToken soft = NotchColor::textSecondary;
  static constexpr ColorToken accent = NotchColor::accent;
  static constexpr ColorToken amber = NotchColor::warning;
  static constexpr ColorToken red = NotchColor::danger;
  static constexpr ColorToken fill = NotchColor::raised;
  static constexpr ColorToken chipLabel = NotchColor::controlLabel;
  static constexpr ColorToken hairline = NotchColor::selectedLabel.withOpacity(0.16);
};

// `text` as rich text in `colour`, escaped.
QString prompterColoredHtml(const QString& text, const ColorToken& colour);
// The answer with emphasised phrases in the accent colour and the rest white, as rich text.
QString prompterHighlightedHtml(const QString& text, const std::optional<QString>& emphasis);

// Capsule chips over a flow layout, spacing 8; takes no space without items.
class PrompterChips : public QWidget {
  Q_OBJECT

 public:
  explicit PrompterChips(const QStringList& items, QWidget* parent = nullptr);
  const QStringList& items() const { return items_; }

 private:
  QStringList items_;
};

class PrompterAnswerBlock : public QWidget {
 public:
  // `scheduler` runs the fade of the rows a new gist or question brings in; under
  // `reduceMotion` they show at once.
  PrompterAnswerBlock(Scheduler& scheduler, bool reduceMotion, QWidget* parent = nullptr);

  void setContent(const PrompterAnswerBlockContent& content);
  const PrompterAnswerBlockContent& content() const { return content_; }

  // The rows as shown; none when absent.
  QLabel* questionLabel() const { return question_; }
  QLabel* answerLabel() const { return answerLabel_; }
  RubyAnswerView* rubyView() const { return ruby_; }
  QWidget* hairline() const { return hairline_; }
  QLabel* gistLabel() const { return gist_; }
  // The opacity of the rows a change brought in (1 once settled).
  double fadeValue() const { return fade_.value(); }

 private:
  void rebuild();

  void applyFade();

  bool reduceMotion_;
  PrompterAnswerBlockContent content_;
  bool hasContent_ = false;
  QVBoxLayout* column_;
  QLabel* question_ = nullptr;
  QLabel* answerLabel_ = nullptr;
  RubyAnswerView* ruby_ = nullptr;
  QWidget* hairline_ = nullptr;
  QLabel* gist_ = nullptr;
  MotionValue fade_;
};

}  // namespace orvane
