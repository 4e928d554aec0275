/*
 * Builds a read-only page of briefing minutes as a column of Qt labels, cards and small painted
 * widgets. The view's constructor does all the work: it walks the list from
 * minutes_view::sections() in order and has a short-lived Builder fill one nested layout per
 * section. Which sections appear, and several wording, colour and layout choices, come from the
 * minutes_view functions. The Builder is gone once construction ends, but the painted widgets and
 * the signal handlers keep using the DesktopAppearance object, so that object must outlive the
 * view. Its changed signal is what makes colours worked out here follow a theme switch.
 */
#include "ui/briefing/minutes_view.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include "model/text/ui_text_briefing_live.h"
#include "platform/desktop/desktop_appearance.h"
#include "ui/briefing/briefing_page_kit.h"
#include "ui/briefing/briefing_view_kit.h"
#include "ui/briefing/briefing_view_rules.h"

namespace orvane {

namespace {

using minutes_view::SectionKind;

constexpr FontToken kTitleFont{13, QFont::Bold};
constexpr FontToken kBody{13, QFont::Normal};
constexpr FontToken kBodyMedium{13, QFont::Medium};
constexpr FontToken kSmall{12, QFont::Normal};
constexpr FontToken kFine{11, QFont::Normal};

// The score bar: a border-coloured capsule with the share filled over it from the leading edge.
class FitBar : public QWidget {
 public:
  // Colours are resolved at paint time, so a theme change needs only a repaint. The appearance is
  // kept by reference and must outlive the bar.
  FitBar(qint64 score, const platform::DesktopAppearance& appearance, QWidget* parent)
      : QWidget(parent), score_(score), appearance_(appearance) {
    setFixedHeight(10);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setObjectName(QStringLiteral("orvane.minutes.fitBar"));
    connect(&appearance_, &platform::DesktopAppearance::changed, this, [this] { update(); });
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    const ColorScheme scheme = colorSchemeOf(appearance_);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF full(rect());
    const double radius = full.height() / 2;
    QPainterPath back;
    back.addRoundedRect(full, radius, radius);
    painter.fillPath(back, DesignColor::border.resolve(scheme));
    // The filled part is the bar's width times the fraction: a bar 200 wide with a fraction of
    // 0.25 gets 50. At zero nothing is drawn over the capsule.
    const double width = full.width() * minutes_view::fitFraction(score_);
    if (width > 0) {
      QPainterPath front;
      front.addRoundedRect(QRectF(0, 0, width, full.height()), radius, radius);
      painter.fillPath(front, minutes_view::fitColor(score_).resolve(scheme));
    }
  }

 private:
  qint64 score_;
  const platform::DesktopAppearance& appearance_;
};

// The marker column of a selection step: a dot, and under every step but the last a line down to
// the next.
class StepMarker : public QWidget {
 public:
  StepMarker(bool isLast, const platform::DesktopAppearance& appearance, QWidget* parent)
      : QWidget(parent), isLast_(isLast), appearance_(appearance) {
    setFixedWidth(10);
    // The dot ends at y 13, so the 32 minimum leaves at least 19 pixels of connecting line under a
    // step that is not the last.
    setMinimumHeight(isLast ? 10 : 32);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    connect(&appearance_, &platform::DesktopAppearance::changed, this, [this] { update(); });
  }
  bool isLast() const { return isLast_; }

 protected:
  void paintEvent(QPaintEvent*) override {
    const ColorScheme scheme = colorSchemeOf(appearance_);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(DesignColor::accent.resolve(scheme));
    painter.drawEllipse(QRectF(0, 3, 10, 10));
    // Starts where the dot ends and runs to the bottom edge, so it grows with the row: a height of
    // 40 gives a line of 27. An x of 4 and a width of 2 centre it in the 10-wide column.
    if (!isLast_)
      painter.fillRect(QRectF(4, 13, 2, height() - 13), DesignColor::borderStrong.resolve(scheme));
  }

 private:
  bool isLast_;
  const platform::DesktopAppearance& appearance_;
};

// Makes the widgets for one view and is meant to live only during that view's constructor. It
// holds references, including one to the constructor's own openUrl parameter, so a handler that
// runs later must copy what it needs and not capture the Builder.
class Builder {
 public:
  Builder(QWidget* owner, const platform::DesktopAppearance& appearance,
          const MinutesView::OpenUrl& openUrl)
      : owner_(owner), appearance_(appearance), openUrl_(openUrl) {}

  // The common source of text for every section. Without an explicit parent the label belongs to
  // the owner; text inside a card passes the card instead. The interaction flags set here allow
  // selection only, so a caller that wants clickable links has to set them again.
  BriefingPageLabel* text(const QString& value, FontToken font,
                          ColorToken color = DesignColor::textPrimary, QWidget* parent = nullptr) {
    auto* label = new BriefingPageLabel(value, font, color, appearance_, parent ? parent : owner_);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    label->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    return label;
  }

  // Adds a titled layout to the column and returns it still open, so the caller appends the
  // section's body below the title.
  QVBoxLayout* section(QVBoxLayout* column, const minutes_view::Section& s) {
    auto* box = new QVBoxLayout();
    box->setSpacing(6);
    box->setContentsMargins(0, 0, 0, 0);
    auto* title = text(s.title, kTitleFont, s.titleColor);
    title->setObjectName(QStringLiteral("orvane.minutes.sectionTitle"));
    box->addWidget(title);
    column->addLayout(box);
    return box;
  }

  void bullets(QVBoxLayout* box, const QStringList& items) {
    for (const QString& item : items) box->addWidget(text(QStringLiteral("•  ") + item, kBody));
  }

  // Groups the lines of one item in a nested layout with its own spacing. With 2 here against the
  // section's 6, an item's lines sit closer together than neighbouring items do.
  QVBoxLayout* stack(QVBoxLayout* box, int spacing) {
    auto* inner = new QVBoxLayout();
    inner->setSpacing(spacing);
    inner->setContentsMargins(0, 0, 0, 0);
    box->addLayout(inner);
    return inner;
  }

  // The score row depends on a score being present, not on its value, so a score of 0 still shows
  // as "0%". Reasons and gaps are listed even when there is no score.
  void fit(QVBoxLayout* box, const BriefingMinutes::Fit& fit) {
    if (fit.score) {
      auto* row = new QWidget(owner_);
      row->setObjectName(QStringLiteral("orvane.minutes.fitRow"));
      // The bar is only painted and carries no text, so the row gives assistive tools a spoken
      // form of the score.
      row->setAccessibleName(UIText::minutesFitAccessible(*fit.score));
      auto* line = new QHBoxLayout(row);
      line->setContentsMargins(0, 0, 0, 0);
      line->setSpacing(12);
      // The stretch of 1 hands the spare width to the bar, while the figure keeps its natural
      // size.
      line->addWidget(new FitBar(*fit.score, appearance_, row), 1);
      QFont mono = FontToken{16, QFont::DemiBold}.font();
      mono.setStyleHint(QFont::Monospace);
      mono.setFamily(QStringLiteral("monospace"));
      auto* figure =
          new BriefingPageLabel(QString::number(*fit.score) + u'%', FontToken{16, QFont::DemiBold},
                                DesignColor::textPrimary, appearance_, row);
      // Has to follow the label's construction, since it replaces the font given there with the
      // monospace one.
      figure->setFont(mono);
      figure->setTextInteractionFlags(Qt::TextSelectableByMouse);
      figure->setObjectName(QStringLiteral("orvane.minutes.fitFigure"));
      line->addWidget(figure);
      box->addWidget(row);
    }
    for (const QString& reason : fit.reasons) {
      box->addWidget(text(QStringLiteral("✓  ") + reason, kBody, DesignColor::success));
    }
    for (const QString& gap : fit.gaps) {
      box->addWidget(text(QStringLiteral("△  ") + gap, kBody, DesignColor::warning));
    }
  }

  void cards(QVBoxLayout* box, const QList<BriefingMinutes::Card>& cards) {
    auto* grid = new BriefingAdaptiveGrid(200, 10, 84, owner_);
    grid->setObjectName(QStringLiteral("orvane.minutes.cardGrid"));
    for (const BriefingMinutes::Card& card : cards) {
      auto* cell = new BriefingCardFrame(DesignColor::canvas, DesignColor::border, 10, appearance_);
      auto* column = new QVBoxLayout(cell);
      column->setContentsMargins(12, 12, 12, 12);
      column->setSpacing(5);
      if (!card.tag.isEmpty()) {
        column->addWidget(
            text(card.tag, FontToken{10, QFont::DemiBold}, DesignColor::accent, cell));
      }
      column->addWidget(
          text(card.title, FontToken{14, QFont::DemiBold}, DesignColor::textPrimary, cell));
      column->addWidget(text(card.body, kSmall, DesignColor::textSecondary, cell));
      // Takes up spare height, so the text stays at the top when a card is taller than its
      // content.
      column->addStretch(1);
      grid->addCell(cell);
    }
    box->addWidget(grid);
  }

  // Lists the wanted traits first, then shows the fit and not-fit items in one of two forms chosen
  // by idealPersonInColumns(): one sentence per item, or two tinted cards side by side. In the
  // sentence form an empty list adds nothing; in the card form it gets a "not mentioned" line, so
  // neither card is left with a bare title.
  void idealPerson(QVBoxLayout* box, const BriefingMinutes& m) {
    const auto& person = m.idealPerson;
    bullets(box, person.wanted);
    if (!minutes_view::idealPersonInColumns(m)) {
      for (const QString& item : person.fit)
        box->addWidget(text(UIText::minutesSuitsLine(item), kBody));
      for (const QString& item : person.notFit) {
        box->addWidget(text(UIText::minutesNotSuitsLine(item), kBody));
      }
      return;
    }
    auto* row = new QHBoxLayout();
    row->setSpacing(10);
    row->setContentsMargins(0, 0, 0, 0);
    const auto column = [&](const QString& title, const QStringList& items, ColorToken color,
                            ColorToken tint, const char* name) {
      auto* frame = new BriefingCardFrame(tint, std::nullopt, 10, appearance_, owner_);
      frame->setObjectName(QString::fromLatin1(name));
      auto* inner = new QVBoxLayout(frame);
      inner->setContentsMargins(12, 12, 12, 12);
      inner->setSpacing(6);
      inner->addWidget(text(title, FontToken{12, QFont::Bold}, color, frame));
      if (items.isEmpty()) {
        inner->addWidget(
            text(UIText::minutesNotMentioned(), kSmall, DesignColor::textTertiary, frame));
      }
      for (const QString& item : items)
        inner->addWidget(text(item, kSmall, DesignColor::textPrimary, frame));
      inner->addStretch(1);
      // Equal stretch splits the width evenly, and top alignment lets each card keep its own
      // height instead of growing to match the longer one.
      row->addWidget(frame, 1, Qt::AlignTop);
    };
    column(UIText::minutesSuitsTitle(), person.fit, DesignColor::success, DesignColor::successTint,
           "orvane.minutes.fitsColumn");
    column(UIText::minutesNotSuitsTitle(), person.notFit, DesignColor::danger,
           DesignColor::dangerTint, "orvane.minutes.notFitsColumn");
    box->addLayout(row);
  }

  void selection(QVBoxLayout* box, const BriefingMinutes::Selection& selection) {
    for (qsizetype i = 0; i < selection.steps.size(); ++i) {
      const BriefingMinutes::Step& step = selection.steps[i];
      auto* row = new QHBoxLayout();
      row->setSpacing(12);
      row->setContentsMargins(0, 0, 0, 0);
      // True only for the final index: with three steps, i = 2 gives 3 == 3. A single step
      // therefore has a dot and no line.
      auto* marker = new StepMarker(i + 1 == selection.steps.size(), appearance_, owner_);
      marker->setObjectName(QStringLiteral("orvane.minutes.stepMarker"));
      row->addWidget(marker);
      auto* texts = new QVBoxLayout();
      texts->setSpacing(1);
      // The bottom margin counts towards the row's height, and the marker fills that height, so
      // the connecting line continues past the text towards the next step.
      texts->setContentsMargins(0, 0, 0, 8);
      texts->addWidget(text(step.label, FontToken{13, QFont::DemiBold}));
      const QString detail = minutes_view::stepDetail(step);
      if (!detail.isEmpty()) texts->addWidget(text(detail, kSmall, DesignColor::textSecondary));
      row->addLayout(texts, 1);
      box->addLayout(row);
    }
    bullets(box, selection.notes);
  }

  void prepared(QVBoxLayout* box, const QList<BriefingMinutes::PreparedAnswer>& answers) {
    for (const auto& answer : answers) {
      QVBoxLayout* row = stack(box, 2);
      const minutes_view::StatusLabel label = minutes_view::statusLabel(answer.status);
      // The label in its colour, the question in the primary colour, on one line.
      auto* head = text(QString(), kBodyMedium);
      head->setObjectName(QStringLiteral("orvane.minutes.preparedQuestion"));
      head->setTextFormat(Qt::RichText);
      const platform::DesktopAppearance* appearance = &appearance_;
      // The colour is written into the markup, so the whole text must be rebuilt on a theme
      // change. Everything is captured by value because this runs again after the Builder and the
      // loop variables are gone. Label and question are escaped, so a "<" in them shows as a
      // character. Passing all three values to one arg() call fills the markers in a single pass,
      // so a "%2" inside the question stays as typed.
      const auto compose = [head, label, question = answer.question, appearance] {
        head->setText(QStringLiteral("<span style=\"color:%1\">%2</span>\u3000%3")
                          .arg(label.color.resolve(colorSchemeOf(*appearance)).name(),
                               label.text.toHtmlEscaped(), question.toHtmlEscaped()));
      };
      compose();
      // Using the label as context drops the connection when the label is destroyed, so compose
      // never runs on a dead pointer.
      QObject::connect(appearance, &platform::DesktopAppearance::changed, head, compose);
      // Plain text, so that assistive tools do not get the markup.
      head->setAccessibleName(label.text + QStringLiteral("\u3000") + answer.question);
      row->addWidget(head);
      if (!answer.answer.isEmpty()) row->addWidget(text(answer.answer, kSmall));
      if (!answer.quote.isEmpty()) {
        row->addWidget(text(QStringLiteral("「") + answer.quote + QStringLiteral("」"), kSmall,
                            DesignColor::textSecondary));
      }
    }
  }

  // With no items a notice is shown, but the method carries on, so topics that were not found are
  // still listed under it.
  void research(QVBoxLayout* box, const BriefingMinutes::Research& research) {
    if (research.items.isEmpty()) {
      box->addWidget(text(UIText::minutesNoResearch(), kBody, DesignColor::textSecondary));
    }
    for (const auto& item : research.items) {
      QVBoxLayout* row = stack(box, 2);
      row->addWidget(text(item.topic + QStringLiteral("：") + item.fact, kBody));
      // sourceLink() decides whether the address may be clicked. When it returns nothing, the
      // address is shown as plain text in a quieter colour.
      if (const std::optional<QUrl> link = minutes_view::sourceLink(item.sourceUrl)) {
        auto* source = text(QString(), kFine, DesignColor::accent);
        source->setObjectName(QStringLiteral("orvane.minutes.sourceLink"));
        source->setTextFormat(Qt::RichText);
        // The target is the encoded URL, while the visible text is the address as stored; both are
        // escaped for HTML. One arg() call with both values matters here: with chained calls, an
        // escape such as "%2F" in the URL would be read as the marker %2.
        source->setText(QStringLiteral("<a href=\"%1\">%2</a>")
                            .arg(link->toString(QUrl::FullyEncoded).toHtmlEscaped(),
                                 item.sourceUrl.toHtmlEscaped()));
        // Makes the label emit linkActivated instead of opening the address itself, so each click
        // goes through the callback.
        source->setOpenExternalLinks(false);
        // The default link blue is unreadable on the dark surface: links take the accent.
        const platform::DesktopAppearance* look = &appearance_;
        const auto tintLink = [source, look] {
          QPalette colors = source->palette();
          colors.setColor(QPalette::Link, DesignColor::accent.resolve(colorSchemeOf(*look)));
          source->setPalette(colors);
        };
        tintLink();
        QObject::connect(look, &platform::DesktopAppearance::changed, source, tintLink);
        source->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::LinksAccessibleByMouse |
                                        Qt::LinksAccessibleByKeyboard);
        // A copy, because openUrl_ refers to a constructor parameter that no longer exists when
        // the user clicks. The handler opens the captured URL rather than the string in the
        // signal, and does nothing if no callback was given.
        const MinutesView::OpenUrl open = openUrl_;
        const QUrl target = *link;
        QObject::connect(source, &QLabel::linkActivated, source, [open, target] {
          if (open) open(target);
        });
        row->addWidget(source);
      } else {
        auto* source = text(item.sourceUrl, kFine, DesignColor::textTertiary);
        source->setObjectName(QStringLiteral("orvane.minutes.sourceText"));
        row->addWidget(source);
      }
      if (!item.fetched.isEmpty()) {
        row->addWidget(
            text(UIText::minutesFetchedOn(item.fetched), kFine, DesignColor::textTertiary));
      }
    }
    for (const QString& topic : research.notFound) {
      box->addWidget(text(UIText::minutesNotFound(topic), kSmall, DesignColor::textSecondary));
    }
  }

 private:
  QWidget* owner_;
  const platform::DesktopAppearance& appearance_;
  const MinutesView::OpenUrl& openUrl_;
};

}  // namespace

// Fills the column once, in the order sections() returns; nothing here rebuilds it later. The fit
// and research cases dereference their optional data without a check, so sections() must list
// those kinds only when the data is present.
MinutesView::MinutesView(const BriefingMinutes& minutes,
                         const platform::DesktopAppearance& appearance, OpenUrl openUrl,
                         QWidget* parent)
    : QWidget(parent), minutes_(minutes) {
  setObjectName(QStringLiteral("orvane.minutes"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(16);
  Builder b(this, appearance, openUrl);
  const BriefingMinutes& m = minutes_;
  for (const minutes_view::Section& s : minutes_view::sections(m)) {
    // The summary is handled before section() is called, so it appears without a title. This also
    // means its case in the switch below is never reached and is there only to cover the enum
    // value.
    if (s.kind == SectionKind::summary) {
      auto* summary = b.text(m.summary, FontToken{15, QFont::Normal});
      summary->setObjectName(QStringLiteral("orvane.minutes.summary"));
      column->addWidget(summary);
      continue;
    }
    QVBoxLayout* box = b.section(column, s);
    switch (s.kind) {
      case SectionKind::summary:
        break;
      case SectionKind::nameCheck:
        for (const auto& check : m.nameCheck) {
          box->addWidget(
              b.text(UIText::minutesNameCheckLine(check.heard, check.likely, check.reason), kBody));
        }
        break;
      case SectionKind::fit:
        b.fit(box, *m.fit);
        break;
      case SectionKind::cards:
        b.cards(box, m.cards);
        break;
      case SectionKind::positionFocus:
        b.bullets(box, m.positionFocus);
        break;
      case SectionKind::business:
        b.bullets(box, m.business);
        break;
      case SectionKind::idealPerson:
        b.idealPerson(box, m);
        break;
      case SectionKind::training:
        b.bullets(box, m.training);
        break;
      case SectionKind::workStyle:
        b.bullets(box, m.workStyle);
        break;
      case SectionKind::culture:
        b.bullets(box, m.culture);
        break;
      case SectionKind::selection:
        b.selection(box, m.selection);
        break;
      case SectionKind::prepared:
        b.prepared(box, m.preparedQuestions);
        break;
      case SectionKind::quotable:
        for (const auto& quote : m.quotable) {
          QVBoxLayout* row = b.stack(box, 2);
          row->addWidget(b.text(QStringLiteral("「") + quote.quote + QStringLiteral("」"),
                                FontToken{14, QFont::Medium}));
          // The usage note is optional, and an empty one would otherwise leave a blank label under
          // the quote.
          if (!quote.use.isEmpty())
            row->addWidget(b.text(quote.use, kSmall, DesignColor::textSecondary));
        }
        break;
      case SectionKind::reverse:
        for (const auto& question : m.reverseQuestions) {
          QVBoxLayout* row = b.stack(box, 2);
          row->addWidget(b.text(question.ja, FontToken{14, QFont::Medium}));
          row->addWidget(
              b.text(minutes_view::reverseDetail(question), kSmall, DesignColor::textSecondary));
        }
        break;
      case SectionKind::research:
        b.research(box, *m.research);
        break;
    }
  }
}

}  // namespace orvane
