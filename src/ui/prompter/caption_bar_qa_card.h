#pragma once

// The caption bar's question and answer card: the interviewer's question with its translation,
// the suggested answer with its translation, and one live caption line of what is said now. The
// content view decides what each view is given; these views lay it out. Always dark; each view
// takes new content in place, so a streamed answer or a revised caption rebuilds nothing.

#include <QList>
#include <QString>
#include <QWidget>
#include <optional>

#include "model/caption_segment.h"
#include "ui/prompter/prompter_line.h"

class QLabel;
class QVBoxLayout;
class QHBoxLayout;

namespace orvane {

class RubyAnswerView;

// The card's sizes for a base font size f; "rounded" is to the nearest point, halves away from
// zero.
namespace CaptionBarQAMetrics {
// The chip's text: max(10, 0.6 f), not rounded.
double chipFontSize(double f);
// The question: q = max(13, rounded 0.82 f); its translation max(11, rounded 0.82 q).
double questionFontSize(double f);
double questionTranslationFontSize(double q);
// The answer's translation: max(11, rounded 0.8 f).
double answerTranslationFontSize(double f);
// The live line: s = max(12, rounded 0.78 f); its translation max(11, rounded 0.86 s).
double liveLineFontSize(double f);
double liveTranslationFontSize(double s);
// How far the answer chip sits below the answer's top: max(0, (f − max(10, 0.6 f)) × 0.35), and
// 0.54 f more over an answer with readings.
double answerChipTopPadding(double f, bool ruby);
// The question's source / translation pairs: one per sentence when the translation pairs with
// two or more sentences, else the line's own text and translation.
QList<CaptionSegment> questionPairs(const PrompterLine& line);
// Whether the answer's translation shows: gists on or a full translation, not empty, and not the
// answer itself without its readings.
bool answerShowsTranslation(const QString& translation, const QString& text, bool showsGist,
                            bool isFullTranslation);
}  // namespace CaptionBarQAMetrics

namespace CaptionBarQACard {

// A small rounded marker: "问", "答" or a line's label; the answer's in the accent.
class Chip final : public QWidget {
 public:
  Chip(const QString& text, double fontSize, bool isAnswer, QWidget* parent = nullptr);
  const QString& text() const { return text_; }
  bool isAnswer() const { return isAnswer_; }
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return sizeHint(); }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString text_;
  double fontSize_;
  bool isAnswer_;
};

// The question: its chip, then its source / translation pairs.
class Question final : public QWidget {
 public:
  Question(const PrompterLine& line, double fontSize, QWidget* parent = nullptr);
  const PrompterLine& line() const { return line_; }
  void setLine(const PrompterLine& line);
  Chip* chip() const { return chip_; }
  // The shown pairs: the source label and the translation label (none) of each.
  QList<std::pair<QLabel*, QLabel*>> pairLabels() const { return pairs_; }

 private:
  void build();

  PrompterLine line_;
  double fontSize_;
  QHBoxLayout* row_;
  Chip* chip_ = nullptr;
  QWidget* column_ = nullptr;
  QList<std::pair<QLabel*, QLabel*>> pairs_;
};

// The answer text: with readings the ruby view, else the text without readings, or the thinking
// text while it is empty.
class AnswerText final : public QWidget {
 public:
  struct Content {
    QString raw = {};
    bool streaming = false;
    std::optional<QString> company = std::nullopt;
    double fontSize = 22;
    bool operator==(const Content&) const = default;
  };
  explicit AnswerText(Content content, QWidget* parent = nullptr);
  void setContent(Content content);
  const Content& content() const { return content_; }
  RubyAnswerView* ruby() const { return ruby_; }
  QLabel* label() const { return label_; }
  bool showsThinking() const { return thinking_; }

 private:
  void apply();

  Content content_;
  QVBoxLayout* box_;
  RubyAnswerView* ruby_ = nullptr;
  QLabel* label_ = nullptr;
  bool thinking_ = false;
};

// The answer with its chip (when asked) and its translation.
class Answer final : public QWidget {
 public:
  struct Content {
    QString text = {};
    QString translation = {};
    bool isFullTranslation = false;
    bool showsChip = true;
    bool streaming = false;
    std::optional<QString> company = std::nullopt;
    double fontSize = 22;
    bool showsGist = true;
    bool operator==(const Content&) const = default;
  };
  explicit Answer(Content content, QWidget* parent = nullptr);
  void setContent(Content content);
  const Content& content() const { return content_; }
  Chip* chip() const { return chip_; }
  AnswerText* answerText() const { return text_; }
  // The translation; none while it does not show.
  QLabel* translation() const;
  // The chip's top padding.
  double chipTop() const;

 private:
  void apply();

  Content content_;
  Chip* chip_ = nullptr;
  QWidget* chipBox_ = nullptr;
  AnswerText* text_;
  QLabel* translation_;
};

// One live caption line: its text and translation one line each, cut at the head so the newest
// words stay.
class LiveLine final : public QWidget {
 public:
  LiveLine(const PrompterLine& line, double fontSize, QWidget* parent = nullptr);
  const PrompterLine& line() const { return line_; }
  void setLine(const PrompterLine& line);
  // What each row shows now, with its leading ellipsis when cut; the translation's is empty
  // while it does not show.
  QString shownText() const;
  QString shownTranslation() const;

 private:
  class HeadElidedLabel;
  void apply();
  PrompterLine line_;
  double fontSize_;
  HeadElidedLabel* text_;
  HeadElidedLabel* translation_;
};

}  // namespace CaptionBarQACard
}  // namespace orvane
