/*
 * Builds and runs a guide of three pages, for languages, permissions and an optional profile, and
 * holds the small self-painted widgets it is made of. The constructor creates the pages once and
 * wires clicks to model_, and the answer comes back through signals: the model's reach showPage(),
 * refreshStatuses() and refreshDraft(), the session's reach refreshLanguages(). The widgets thus
 * mirror the model instead of deciding anything themselves. While the pages are built, labels,
 * titles and text fields are entered in coloured_, titles_ and fields_, which later passes walk,
 * so the first applyColors() and the first refreshes have to come after the building.
 */
#include "ui/settings/onboarding_view.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QMimeData>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTextBlock>
#include <QVBoxLayout>
#include <cmath>

#include "model/text/ui_text_onboarding.h"
#include "model/text/ui_text_settings.h"
#include "session/translation_session_store.h"
#include "ui/design/dark_scroll_bar.h"
#include "ui/design/design_font.h"
#include "ui/design/design_icons.h"
#include "ui/design/seal_scene.h"
#include "ui/design/workbench_capsule_button.h"
#include "ui/settings/japanese_level_picker.h"
#include "ui/settings/language_sample_card.h"

namespace orvane {

namespace {

// Gives a control its object name: name("skip") yields orvane.onboarding.skip. The id is read as
// Latin-1, so it should stay plain ASCII.
QString name(const char* control) {
  return QStringLiteral("orvane.onboarding.") + QString::fromLatin1(control);
}

QFont fontOf(double size, QFont::Weight weight) { return FontToken{size, weight}.font(); }

// The guide's own two capsules: filled in the accent, or on the surface with a border.
class BigButton : public QAbstractButton {
 public:
  // The appearance is kept by reference and read on each paint, so it must outlive the button. The
  // minimum width also feeds sizeHint(); passing 0 leaves the width to the label and the layout.
  BigButton(const QString& text, bool primary, double fontSize, QFont::Weight weight,
            int minimumWidth, platform::DesktopAppearance& appearance, QWidget* parent = nullptr)
      : QAbstractButton(parent), primary_(primary), appearance_(appearance) {
    setText(text);
    setFont(fontOf(fontSize, weight));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setMinimumWidth(minimumWidth);
    // No colour is stored in the button, so a repaint is enough to take up a new scheme. With
    // `this` as context the connection ends when the button is destroyed.
    connect(&appearance, &platform::DesktopAppearance::changed, this, [this] { update(); });
  }

  // 0.4 disabled (the primary only), 0.8 pressed, else 1.
  double opacity() const {
    if (primary_ && !isEnabled()) return 0.4;
    return isDown() ? 0.8 : 1.0;
  }

  // A label of 70 by 20 with a minimum width of 120 gives max(110, 120) = 120 wide and max(20, 28)
  // + 16 = 44 high. A label of 100 pushes the width to 140.
  QSize sizeHint() const override {
    const QSize label = fontMetrics().size(Qt::TextSingleLine, text());
    // 20 on the sides, 8 above and below, at least 28 of label.
    return {std::max(label.width() + 40, minimumWidth()), std::max(label.height(), 28) + 16};
  }
  // Equal to the hint, so a layout that honours minimum sizes doesn't squeeze the capsule until
  // its text is cut.
  QSize minimumSizeHint() const override { return sizeHint(); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Set before anything is drawn, so the fill, border, focus ring and label fade together.
    painter.setOpacity(opacity());
    const ColorScheme scheme = colorSchemeOf(appearance_);
    // A 1-wide pen reaches half a pixel to each side of its path. The inset keeps the border
    // inside the widget and on whole pixels; a button 44 high gets a shape of 43 and a radius of
    // 21.5.
    const QRectF shape = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const double radius = shape.height() / 2;
    QPainterPath capsule;
    capsule.addRoundedRect(shape, radius, radius);
    if (primary_) {
      painter.fillPath(capsule, DesignColor::accent.resolve(scheme));
    } else {
      painter.fillPath(capsule, DesignColor::surface.resolve(scheme));
      painter.setPen(QPen(DesignColor::border.resolve(scheme), 1));
      painter.drawPath(capsule);
    }
    // The ring lies one pixel inside the shape, and its radius shrinks by the same pixel so that
    // its arcs stay concentric with the capsule's.
    if (hasFocus()) {
      painter.setPen(QPen(DesignColor::accent.resolve(scheme).lighter(130), 1.5));
      painter.setBrush(Qt::NoBrush);
      painter.drawRoundedRect(shape.adjusted(1, 1, -1, -1), radius - 1, radius - 1);
    }
    painter.setPen((primary_ ? DesignColor::onAccent : DesignColor::textPrimary).resolve(scheme));
    painter.setFont(font());
    painter.drawText(rect(), Qt::AlignCenter, text());
  }

 private:
  bool primary_;
  platform::DesktopAppearance& appearance_;
};

// A plain link in the secondary text colour.
class LinkButton : public QPushButton {
 public:
  LinkButton(const QString& text, QWidget* parent = nullptr) : QPushButton(text, parent) {
    setFlat(true);
    setCursor(Qt::PointingHandCursor);
    setFont(fontOf(13, QFont::Normal));
  }
  // The colour goes into a style sheet with its value fixed at the time of the call, so it has to
  // be called again whenever the scheme changes. applyColors() does that, and its first run in the
  // view's constructor gives the links their first colour.
  void paint(ColorScheme scheme) {
    setStyleSheet(QStringLiteral("QPushButton { border: none; padding: 0; color: %1; }")
                      .arg(DesignColor::textSecondary.resolve(scheme).name()));
  }
};

// The three capsules; the current page's long and in the accent.
class ProgressCapsules : public QWidget {
 public:
  // Keeps a reference to the model and connects to none of its signals. showPage() calls update()
  // after a page change, and the paint then reads the page afresh.
  ProgressCapsules(const OnboardingModel& model, platform::DesktopAppearance& appearance,
                   QWidget* parent)
      : QWidget(parent), model_(model), appearance_(appearance) {
    setFixedHeight(8);
  }
  // One long capsule, two short ones and two gaps of 6, 50 in all. The sum is written out for
  // three pages and doesn't follow kPageCount.
  QSize sizeHint() const override { return {22 + 8 + 8 + 12, 8}; }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const ColorScheme scheme = colorSchemeOf(appearance_);
    double x = 0;
    // The long capsule shifts those after it, so x is accumulated rather than computed from the
    // index. On page 1 the capsules start at 0, 14 and 42 with widths 8, 22 and 8, which ends at
    // 50, the width of the hint.
    for (int index = 0; index < OnboardingModel::kPageCount; ++index) {
      const bool current = index == model_.page();
      const double width = current ? 22 : 8;
      QPainterPath capsule;
      capsule.addRoundedRect(QRectF(x, 0, width, 8), 4, 4);
      painter.fillPath(capsule,
                       (current ? DesignColor::accent : DesignColor::border).resolve(scheme));
      x += width + 6;
    }
  }

 private:
  const OnboardingModel& model_;
  platform::DesktopAppearance& appearance_;
};

// One symbol of the icon table, tinted; it can change symbol and tint.
class SymbolView : public QWidget {
 public:
  SymbolView(QString symbol, ColorToken tint, platform::DesktopAppearance& appearance,
             QWidget* parent = nullptr)
      : QWidget(parent), symbol_(std::move(symbol)), tint_(tint), appearance_(appearance) {
    // A default only: the caller may fix another size afterwards, as the résumé check does,
    // because the paint works from the actual size.
    setFixedSize(26, 22);
    connect(&appearance, &platform::DesktopAppearance::changed, this, [this] { update(); });
  }
  void set(const QString& symbol, const ColorToken& tint) {
    symbol_ = symbol;
    tint_ = tint;
    update();
  }
  const QString& symbol() const { return symbol_; }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The symbol is a centred square, 2 less than the shorter side. At 26 by 22 that is a square
    // of 20 at (3, 1); at 16 by 16 it is one of 14 at (1, 1).
    const double side = std::min(width(), height()) - 2;
    DesignIcons::paint(painter, QRectF((width() - side) / 2, (height() - side) / 2, side, side),
                       symbol_, tint_.resolve(colorSchemeOf(appearance_)));
  }

 private:
  QString symbol_;
  ColorToken tint_;
  platform::DesktopAppearance& appearance_;
};

// A rounded surface card with a 1-pt border.
class Card : public QWidget {
 public:
  Card(platform::DesktopAppearance& appearance, QWidget* parent = nullptr)
      : QWidget(parent), appearance_(appearance) {
    connect(&appearance, &platform::DesktopAppearance::changed, this, [this] { update(); });
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const ColorScheme scheme = colorSchemeOf(appearance_);
    // Half a pixel in on each side, so the whole width of the border pen falls inside the widget
    // instead of being clipped at its edge.
    const QRectF shape = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath path;
    path.addRoundedRect(shape, 12, 12);
    painter.fillPath(path, DesignColor::surface.resolve(scheme));
    painter.setPen(QPen(DesignColor::border.resolve(scheme), 1));
    painter.drawPath(path);
  }

 private:
  platform::DesktopAppearance& appearance_;
};

// Fades the edges where the content is cut off into `colour`, so a page lower than the panel
// reads as one that scrolls. Painted over the viewport rather than as an effect on it, which
// would repaint the fields' carets at the wrong place.
class EdgeFadeOverlay : public QWidget {
 public:
  // Being a child of the viewport, the overlay is owned by it and goes with the scroll area, which
  // is why callers create it with a bare new and keep no pointer. It lies over the content and
  // stays in place while the content moves beneath.
  EdgeFadeOverlay(QScrollArea& scroll, ColorToken colour, platform::DesktopAppearance& appearance)
      : QWidget(scroll.viewport()), scroll_(scroll), colour_(colour), appearance_(appearance) {
    // The overlay covers the whole viewport; without this it would take the clicks and wheel turns
    // meant for the fields and buttons below.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    scroll.viewport()->installEventFilter(this);
    QScrollBar* bar = scroll.verticalScrollBar();
    // Two signals are needed: scrolling changes the value, while content that grows or shrinks can
    // change the range and leave the value alone. Either one can make a fade appear or vanish.
    connect(bar, &QScrollBar::valueChanged, this, [this] { update(); });
    connect(bar, &QScrollBar::rangeChanged, this, [this] { update(); });
    connect(&appearance, &platform::DesktopAppearance::changed, this, [this] { update(); });
    setGeometry(scroll.viewport()->rect());
    raise();
  }

 protected:
  // No layout manages the overlay, so it follows the viewport's size by hand. A child added to the
  // viewport later would be stacked above it, hence the raise(). The event is passed on rather
  // than consumed, so the viewport still handles it.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Resize || event->type() == QEvent::ChildAdded) {
      setGeometry(scroll_.viewport()->rect());
      raise();
    }
    return QWidget::eventFilter(watched, event);
  }
  void paintEvent(QPaintEvent*) override {
    const QScrollBar* bar = scroll_.verticalScrollBar();
    const QColor solid = colour_.resolve(colorSchemeOf(appearance_));
    // The same colour at zero alpha, so that along the gradient just the opacity changes and not
    // the hue.
    QColor clear = solid;
    clear.setAlpha(0);
    QPainter painter(this);
    // A value above the minimum means content is hidden above; one below the maximum means content
    // is hidden below. With a range of 0 to 100, value 0 paints the bottom fade alone, 50 paints
    // both and 100 the top alone. When everything fits, the range is 0 to 0 and neither is
    // painted.
    if (bar->value() > bar->minimum()) {
      QLinearGradient top(0, 0, 0, 20);
      top.setColorAt(0, solid);
      top.setColorAt(1, clear);
      painter.fillRect(QRect(0, 0, width(), 20), top);
    }
    if (bar->value() < bar->maximum()) {
      QLinearGradient bottom(0, height() - 28, 0, height());
      bottom.setColorAt(0, clear);
      bottom.setColorAt(1, solid);
      painter.fillRect(QRect(0, height() - 28, width(), 28), bottom);
    }
  }

 private:
  QScrollArea& scroll_;
  ColorToken colour_;
  platform::DesktopAppearance& appearance_;
};

// Turns a picker row back into its option through the id that fill() stored as item data. It
// returns a copy, so the result stays valid when the picker is refilled. An id that matches no
// option gives nullopt, and the callers then leave the model untouched.
std::optional<LanguageOption> optionOf(const QComboBox* picker, int index) {
  const QString id = picker->itemData(index).toString();
  for (const LanguageOption& option : LanguageOption::all()) {
    if (option.id == id) return option;
  }
  return std::nullopt;
}

// Rebuilds the list from scratch and selects the current language by id, so the order of the
// options may differ between calls. Signals are blocked because clearing, adding and selecting
// would each announce index changes that no user made.
void fill(QComboBox* picker, const QList<LanguageOption>& options, const LanguageOption& current) {
  const QSignalBlocker quiet(picker);
  picker->clear();
  for (const LanguageOption& option : options) {
    picker->addItem(LanguageOption::displayName(option.id, option.title), option.id);
  }
  // A current value outside the list (left by transcription only) shows without being offered.
  picker->setPlaceholderText(LanguageOption::displayName(current.id, current.title));
  // findData() returns -1 for an id that is not in the list; index -1 selects nothing, and the box
  // then shows the placeholder set above.
  picker->setCurrentIndex(picker->findData(current.id));
}

}  // namespace

// --- GrowingTextField ---

GrowingTextField::GrowingTextField(int minLines, int maxLines, QWidget* parent)
    : QPlainTextEdit(parent), minLines_(minLines), maxLines_(maxLines) {
  // Tab moves on to the next field instead of typing a tab character, so the form can be walked
  // with the keyboard.
  setTabChangesFocus(true);
  setLineWrapMode(QPlainTextEdit::WidgetWidth);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // The height is set by fit(), so the layout may stretch the field in width but not in height.
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  setFont(fontOf(13, QFont::Normal));
  connect(this, &QPlainTextEdit::textChanged, this, &GrowingTextField::fit);
  // Gives the field a height before any text or width is known. A placeholder set afterwards is
  // taken into account at the next call of fit(), for instance when the layout resizes the field.
  fit();
}

// Counts wrapped lines, not paragraphs, so the result depends on the current width. The empty case
// needs a viewport width above zero to wrap the placeholder; before that it falls through to the
// ordinary count, where an empty document still has one block.
int GrowingTextField::visibleLines() const {
  if (document()->isEmpty() && !placeholderText().isEmpty() && viewport()->width() > 0) {
    // An empty field is as tall as its placeholder, which wraps like the text would.
    const int width = viewport()->width() - int(document()->documentMargin() * 2);
    // The rectangle's height of 10000 is just room to wrap in; the height that comes back is that
    // of the wrapped text.
    const QRect bounds = fontMetrics().boundingRect(QRect(0, 0, std::max(width, 1), 10000),
                                                    Qt::TextWordWrap, placeholderText());
    const int spacing = std::max(fontMetrics().lineSpacing(), 1);
    // Adding half a spacing rounds to the nearest line: with a spacing of 16, a height of 50 gives
    // (50 + 8) / 16 = 3. The max() above keeps the divisor from being zero.
    const int lines = (bounds.height() + spacing / 2) / spacing;
    // The placeholder shows whole, even past the lines typed text may take before scrolling.
    return std::max(lines, minLines_);
  }
  int lines = 0;
  for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
    // A block that has not been laid out yet reports no lines, so it counts as one. An empty
    // paragraph takes a line as well.
    lines += std::max(1, block.layout() ? block.layout()->lineCount() : 1);
  }
  // With limits of 2 and 4, one typed line still shows as 2 and six show as 4, with the rest
  // reached by scrolling.
  return std::clamp(lines, minLines_, maxLines_);
}

// The height comes from the line count and not from the present height, so fit() can call this
// without feeding its own result back. Two lines at a spacing of 16, a document margin of 4 and
// contents margins of 1 above and below give 32 + 8 + 2 + 2 = 44.
QSize GrowingTextField::sizeHint() const {
  const int line = fontMetrics().lineSpacing();
  const QMargins margins = contentsMargins();
  const int frame = int(document()->documentMargin() * 2) + margins.top() + margins.bottom();
  return {200, visibleLines() * line + frame + 2};
}

// A new width rewraps the text and may change the line count. The base class goes first so that
// the viewport and the line layout are up to date when fit() counts.
void GrowingTextField::resizeEvent(QResizeEvent* event) {
  QPlainTextEdit::resizeEvent(event);
  fit();
}

void GrowingTextField::fit() {
  const int height = sizeHint().height();
  // Setting the height causes another resizeEvent(), which calls fit() again. The comparison ends
  // that loop as soon as the height is right.
  if (this->height() != height) setFixedHeight(height);
  // Below the limit the field grows instead of scrolling, so the bar is kept off. At the limit it
  // is allowed but still shows just when the text overflows.
  setVerticalScrollBarPolicy(visibleLines() >= maxLines_ ? Qt::ScrollBarAsNeeded
                                                         : Qt::ScrollBarAlwaysOff);
}

// --- OnboardingView ---

OnboardingView::OnboardingView(Options options, QWidget* parent)
    : QWidget(parent),
      model_(std::move(options.model)),
      scheduler_(options.scheduler),
      appearance_(options.appearance),
      chooser_(options.chooser),
      extract_(std::move(options.extract)) {
  setObjectName(QStringLiteral("orvane.onboarding"));
  // paintEvent() fills the background itself, so no style sheet background is drawn for the view.
  setAttribute(Qt::WA_StyledBackground, false);
  // An upper bound and not a fixed size: in a smaller panel the view shrinks, and the pages
  // scroll.
  setMaximumSize(kWidth, kHeight);

  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(32, 32, 32, 32);
  column->setSpacing(0);

  progress_ = new ProgressCapsules(model_, appearance_, this);
  progress_->setObjectName(name("progress"));
  column->addWidget(progress_, 0, Qt::AlignLeft);

  seal_ = new SealScene(84, scheduler_, appearance_, this);
  seal_->setObjectName(name("mascot"));
  seal_->setFixedHeight(84);
  column->addSpacing(14);
  column->addWidget(seal_);

  // The first two pages scroll where the panel is lower than the guide; the profile page
  // scrolls its own card.
  const auto scrolling = [this](QWidget* page) {
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(page->objectName() + QStringLiteral("Scroll"));
    // The page takes the viewport's width and at least its height, so its labels wrap to the panel
    // and the stretch at its end works. It grows past the viewport, and scrolls, once its minimum
    // height needs more room.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setAutoFillBackground(false);
    scroll->viewport()->setAutoFillBackground(false);
    scroll->setWidget(page);
    DarkScrollBar::follow(*scroll, appearance_);
    // Created after setWidget(), so it starts out above the page. Its colour is the one
    // paintEvent() fills the view with, which lets the content melt into the background.
    new EdgeFadeOverlay(*scroll, DesignColor::canvas, appearance_);
    return scroll;
  };
  // The position in this list is the page number of the model: showPage() compares the two, and
  // the primary button treats 2 as the last page. A reordered or inserted page needs changes in
  // both places.
  pages_ = {scrolling(buildLanguagesPage()), scrolling(buildPermissionsPage()), buildProfilePage()};
  // All pages share the column with the same stretch. Hidden widgets take no room in a layout, so
  // the visible page gets the whole of it.
  for (QWidget* page : pages_) column->addWidget(page, 1);

  buttonRow_ = new QWidget(this);
  auto* buttons = new QHBoxLayout(buttonRow_);
  buttons->setContentsMargins(0, 14, 0, 0);
  buttons->setSpacing(12);
  skipStep_ = new BigButton(UIText::onboardingSkipStepText(), false, 15, QFont::Medium, 120,
                            appearance_, buttonRow_);
  skipStep_->setObjectName(name("profileSkip"));
  buttons->addWidget(skipStep_);
  primary_ =
      new BigButton(model_.primaryTitle(), true, 16, QFont::DemiBold, 0, appearance_, buttonRow_);
  primary_->setObjectName(name("primary"));
  primary_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  // The stretch factor hands the primary button the width that is left. When skipStep_ is hidden,
  // the primary fills the row.
  buttons->addWidget(primary_, 1);
  column->addWidget(buttonRow_);

  auto* links = new QHBoxLayout;
  links->setContentsMargins(0, 12, 0, 0);
  backLink_ = new LinkButton(UIText::onboardingBackText(), this);
  backLink_->setObjectName(name("back"));
  skipLink_ = new LinkButton(UIText::skipForNowText(), this);
  skipLink_->setObjectName(name("skip"));
  links->addWidget(backLink_);
  links->addStretch(1);
  links->addWidget(skipLink_);
  column->addLayout(links);

  // The page is read at the time of the click, since one button serves all pages: page 2 finishes
  // the guide, the others move on.
  connect(primary_, &QAbstractButton::clicked, this, [this] {
    if (model_.page() == 2) {
      model_.getStarted();
    } else {
      model_.next();
    }
  });
  connect(skipStep_, &QAbstractButton::clicked, this, [this] { model_.skipStep(); });
  connect(backLink_, &QAbstractButton::clicked, this, [this] { model_.back(); });
  connect(skipLink_, &QAbstractButton::clicked, this, [this] { model_.skipForNow(); });
  // The handlers above change no widget themselves. The view moves when the model announces the
  // change, so a page changed from elsewhere is shown in the same way.
  connect(&model_, &OnboardingModel::pageChanged, this, &OnboardingView::showPage);
  connect(&model_, &OnboardingModel::statusesChanged, this, &OnboardingView::refreshStatuses);
  connect(&model_, &OnboardingModel::draftChanged, this, &OnboardingView::refreshDraft);
  TranslationSessionStore& session = model_.session();
  // One loop serves the four signals because they share a signature, which the braced list needs
  // to have a single element type. Each one leads to the same full refresh.
  for (auto signal :
       {&TranslationSessionStore::isRunningChanged, &TranslationSessionStore::sourceLanguageChanged,
        &TranslationSessionStore::targetLanguageChanged,
        &TranslationSessionStore::selectedModelChanged}) {
    connect(&session, signal, this, &OnboardingView::refreshLanguages);
  }
  // Permissions can be changed in the system's settings while another application is in front, so
  // the statuses are read again on return. The cast guards against an application object without
  // this signal.
  if (auto* application = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
    connect(application, &QGuiApplication::applicationStateChanged, this,
            [this](Qt::ApplicationState state) {
              if (state == Qt::ApplicationActive) applicationBecameActive();
            });
  }
  connect(&appearance_, &platform::DesktopAppearance::changed, this, &OnboardingView::applyColors);

  // Signals report later changes only, so the initial state is pulled once here. These calls use
  // the labels, pickers, cards and fields without null checks and must stay below the code that
  // creates them.
  applyColors();
  refreshLanguages();
  refreshStatuses();
  refreshDraft();
  showPage();
}

OnboardingView::~OnboardingView() = default;

// Makes a label and enters it in coloured_ with its token, not a resolved colour. The colour
// itself is set by applyColors(), so a label made after construction would keep the inherited one
// until the next call. The list holds plain pointers, so these labels must live as long as the
// view does.
QLabel* OnboardingView::label(const QString& text, double size, QFont::Weight weight,
                              const ColorToken& colour, QWidget* parent) {
  auto* made = new QLabel(text, parent);
  made->setFont(fontOf(size, weight));
  made->setWordWrap(true);
  coloured_.append({made, colour});
  return made;
}

// Returned without a parent; the caller has to add it to a layout, which gives it an owner.
QWidget* OnboardingView::pageHeader(const QString& title, const QString& subtitle) {
  auto* header = new QWidget;
  auto* column = new QVBoxLayout(header);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(8);
  // Created empty: applyColors() writes the title as rich text, because the full stop after it
  // carries the accent colour and must be rewritten when the scheme changes. titles_ keeps the
  // bare title for that.
  QLabel* titleLabel = label(QString(), 28, QFont::Bold, DesignColor::textPrimary, header);
  QFont titleFont = titleLabel->font();
  titleFont.setLetterSpacing(QFont::AbsoluteSpacing, -0.8);
  titleLabel->setFont(titleFont);
  titleLabel->setTextFormat(Qt::RichText);
  titleLabel->setWordWrap(false);
  titles_.append({titleLabel, title});
  column->addWidget(titleLabel);
  column->addWidget(label(subtitle, 14, QFont::Normal, DesignColor::textSecondary, header));
  return header;
}

QWidget* OnboardingView::buildLanguagesPage() {
  auto* page = new QWidget(this);
  page->setObjectName(name("languagesPage"));
  auto* column = new QVBoxLayout(page);
  column->setContentsMargins(0, 18, 0, 0);
  column->setSpacing(14);
  column->addWidget(
      pageHeader(UIText::onboardingLanguagesTitleText(), UIText::onboardingLanguagesIntroText()));

  // Returns the card along with its picker, because the caller places the first and fills the
  // second later through fill(). The title doubles as the picker's accessible name, since the
  // visible label is a separate widget.
  const auto pickerCard = [this](const QString& title, const QString& detail, const char* id) {
    auto* card = new Card(appearance_);
    auto* row = new QHBoxLayout(card);
    row->setContentsMargins(14, 14, 14, 14);
    row->setSpacing(12);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(label(title, 15, QFont::DemiBold, DesignColor::textPrimary, card));
    texts->addWidget(label(detail, 12, QFont::Normal, DesignColor::textSecondary, card));
    row->addLayout(texts, 1);
    auto* picker = new QComboBox(card);
    picker->setObjectName(name(id));
    picker->setAccessibleName(title);
    picker->setFixedWidth(160);
    row->addWidget(picker);
    return std::pair{card, picker};
  };
  auto [sourceCard, source] = pickerCard(UIText::onboardingTheirLanguageText(),
                                         UIText::otherSideLabelText(), "recognitionLanguagePicker");
  auto [targetCard, target] =
      pickerCard(UIText::onboardingYourLanguageText(), UIText::targetLanguageDefaultText(),
                 "targetLanguagePicker");
  // A structured binding introduces new names and can't assign to members, so the pointers are
  // copied over. The handlers below and refreshLanguages() rely on them.
  source_ = source;
  target_ = target;
  auto* cards = new QVBoxLayout;
  cards->setSpacing(12);
  cards->addWidget(sourceCard);
  cards->addWidget(targetCard);
  column->addLayout(cards);

  sample_ = new LanguageSampleCard(model_.session().sourceLanguage(),
                                   model_.session().targetLanguage(), page);
  column->addWidget(sample_);
  QLabel* note =
      label(UIText::practiceUseNoteText(), 12, QFont::Normal, DesignColor::textSecondary, page);
  note->setObjectName(name("practiceNote"));
  column->addWidget(note);
  column->addStretch(1);

  // activated is sent for a user's choice and not for changes made by code, so the refill at the
  // end can't start the handler again. It also comes when the same row is picked once more, which
  // is harmless here because the pickers are simply filled anew.
  connect(source_, &QComboBox::activated, this, [this](int index) {
    if (const std::optional<LanguageOption> option = optionOf(source_, index)) {
      model_.chooseSource(*option);
    }
    // The store may refuse or swap: the pickers show what it holds.
    refreshLanguages();
  });
  connect(target_, &QComboBox::activated, this, [this](int index) {
    if (const std::optional<LanguageOption> option = optionOf(target_, index)) {
      model_.chooseTarget(*option);
    }
    refreshLanguages();
  });
  return page;
}

// Reads made.symbol, which therefore has to be set beforehand, and fills in icon, granted, state
// and button for refreshStatuses() and for the click connections. The id "microphone" gives object
// names ending in microphoneAllowed, microphoneState and microphoneButton.
QWidget* OnboardingView::permissionCard(const QString& title, const QString& detail, const char* id,
                                        PermissionCard& made) {
  auto* card = new Card(appearance_);
  auto* row = new QHBoxLayout(card);
  row->setContentsMargins(14, 14, 14, 14);
  row->setSpacing(12);
  auto* symbolView = new SymbolView(made.symbol, DesignColor::textSecondary, appearance_, card);
  made.icon = symbolView;
  row->addWidget(symbolView);
  auto* texts = new QVBoxLayout;
  texts->setSpacing(2);
  texts->addWidget(label(title, 15, QFont::DemiBold, DesignColor::textPrimary, card));
  texts->addWidget(label(detail, 12, QFont::Normal, DesignColor::textSecondary, card));
  row->addLayout(texts, 1);
  made.granted =
      label(UIText::onboardingAllowedText(), 13, QFont::Medium, DesignColor::accent, card);
  made.granted->setWordWrap(false);
  made.granted->setObjectName(name(id) + QStringLiteral("Allowed"));
  row->addWidget(made.granted);
  made.state = label(QString(), 13, QFont::Medium, DesignColor::textSecondary, card);
  made.state->setWordWrap(false);
  made.state->setObjectName(name(id) + QStringLiteral("State"));
  // Has no text yet. refreshStatuses() shows it once the model has a state to report and the
  // permission is not granted.
  made.state->hide();
  row->addWidget(made.state);
  auto* allow = new WorkbenchCapsuleButton(UIText::onboardingAllowAccessText(), true,
                                           DesignColor::accent, appearance_, card);
  allow->setObjectName(name(id) + QStringLiteral("Button"));
  row->addWidget(allow);
  made.button = allow;
  return card;
}

QWidget* OnboardingView::buildPermissionsPage() {
  auto* page = new QWidget(this);
  page->setObjectName(name("permissionsPage"));
  auto* column = new QVBoxLayout(page);
  column->setContentsMargins(0, 18, 0, 0);
  column->setSpacing(18);
  column->addWidget(pageHeader(UIText::permissionsTitleText(), UIText::permissionsIntroText()));

  auto* cards = new QVBoxLayout;
  cards->setSpacing(10);
  cards->addWidget(permissionCard(UIText::onboardingComputerAudioText(),
                                  UIText::systemAudioPermissionText(), "systemAudio", audio_));
  // Placed between the first two cards because it belongs to the system audio card above it. It is
  // empty until refreshStatuses() sets it, and hidden while the model has no note.
  note_ = label(QString(), 12, QFont::Normal, DesignColor::textSecondary, page);
  note_->setObjectName(name("systemAudioNote"));
  cards->addWidget(note_);
  cards->addWidget(permissionCard(UIText::onboardingMicrophoneText(),
                                  UIText::microphonePermissionText(), "microphone", mic_));
  cards->addWidget(permissionCard(UIText::onboardingSpeechText(),
                                  UIText::speechRecognitionPermissionText(), "speech", speech_));
  column->addLayout(cards);
  column->addWidget(label(UIText::permissionsSkipNoteText(), 12, QFont::Normal,
                          DesignColor::textSecondary, page));
  column->addStretch(1);

  // Connected after the cards are built, since permissionCard() is what sets the button pointers.
  // A click just asks the model; the card changes when statusesChanged arrives.
  connect(audio_.button, &QAbstractButton::clicked, this, [this] { model_.pressSystemAudio(); });
  connect(mic_.button, &QAbstractButton::clicked, this, [this] { model_.pressMicrophone(); });
  connect(speech_.button, &QAbstractButton::clicked, this, [this] { model_.pressSpeech(); });
  return page;
}

QWidget* OnboardingView::buildProfilePage() {
  auto* page = new QWidget(this);
  page->setObjectName(name("profilePage"));
  auto* column = new QVBoxLayout(page);
  column->setContentsMargins(0, 18, 0, 0);
  column->setSpacing(14);
  column->addWidget(
      pageHeader(UIText::onboardingProfileTitleText(), UIText::profilePrivacyNoteText()));

  auto* frame = new Card(appearance_, page);
  auto* frameColumn = new QVBoxLayout(frame);
  // Inside the rounded corners, so the scroll area never covers the border's arcs.
  frameColumn->setContentsMargins(4, 4, 4, 4);
  auto* scroll = new QScrollArea(frame);
  scroll->setObjectName(name("profileScroll"));
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // With the bar always present the viewport keeps its width when the content outgrows it, so the
  // fields don't rewrap at that moment.
  scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  DarkScrollBar::follow(*scroll, appearance_);
  // The viewport is filled with the card's surface (the button role of the guide's palette).
  scroll->viewport()->setBackgroundRole(QPalette::Button);
  auto* content = new QWidget;
  content->setAutoFillBackground(false);
  auto* stack = new QVBoxLayout(content);
  stack->setContentsMargins(10, 10, 10, 10);
  stack->setSpacing(12);

  // The fixed width of 96 makes the fields of all rows start at the same x, whatever the length of
  // their labels.
  const auto fieldLabel = [this, content](const QString& text) {
    QLabel* made = label(text, 13, QFont::DemiBold, DesignColor::textPrimary, content);
    made->setFixedWidth(96);
    made->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return made;
  };

  auto* levelRow = new QHBoxLayout;
  levelRow->setSpacing(12);
  levelRow->addWidget(fieldLabel(UIText::onboardingJapaneseLevelText()), 0, Qt::AlignVCenter);
  // The level is read from the model here, once. Afterwards the flow is one way, from the picker
  // to the model; refreshDraft() doesn't touch this control.
  level_ = new JapaneseLevelPicker(model_.japaneseLevel(), name("japaneseLevel"), content);
  levelRow->addWidget(level_);
  levelRow->addStretch(1);
  stack->addLayout(levelRow);
  connect(level_, &JapaneseLevelPicker::levelChosen, this,
          [this](JapaneseLevel level) { model_.setJapaneseLevel(level); });

  auto* resumeBlock = new QVBoxLayout;
  resumeBlock->setSpacing(6);
  auto* resumeHead = new QHBoxLayout;
  resumeHead->setSpacing(10);
  resumeHead->addWidget(label(UIText::onboardingResumeText(), 13, QFont::DemiBold,
                              DesignColor::textPrimary, content));
  resumeHead->addStretch(1);
  resumeCheck_ = new SymbolView(QStringLiteral("checkmark.circle.fill"), DesignColor::accent,
                                appearance_, content);
  // Smaller than the default of SymbolView, to sit beside the 12-point status text.
  resumeCheck_->setFixedSize(16, 16);
  resumeHead->addWidget(resumeCheck_);
  resumeStatus_ = label(QString(), 12, QFont::Normal, DesignColor::accent, content);
  resumeStatus_->setObjectName(name("resumeDone"));
  resumeStatus_->setWordWrap(false);
  resumeHead->addWidget(resumeStatus_);
  // Importing takes both a way to choose a file and a function that reads its text. Without either
  // there is no button, and the résumé can still be pasted into the field below.
  if (chooser_ && extract_) {
    import_ = new ResumeImportButton(
        UIText::onboardingImportFileText(), false,
        [self = QPointer<OnboardingView>(this)](const QString& text, const QString& fileName) {
          // A read that ends after the guide closed has no draft left to fill.
          if (self) self->model_.importResume(text, fileName);
        },
        *chooser_, extract_, appearance_, content);
    import_->setObjectName(name("importResume"));
    resumeHead->addWidget(import_);
  }
  resumeBlock->addLayout(resumeHead);
  resume_ = new GrowingTextField(2, 4, content);
  DarkScrollBar::follow(*resume_, appearance_);
  resume_->setObjectName(name("resumeText"));
  resume_->setPlaceholderText(UIText::resumePasteHintText());
  resume_->setAccessibleName(UIText::onboardingResumeText());
  resumeBlock->addWidget(resume_);
  stack->addLayout(resumeBlock);
  // Pairs the field with the draft member it edits. The same list drives both directions: the
  // textChanged handlers below write through it and refreshDraft() reads through it.
  fields_.append({resume_, &ProfileDraft::resume});

  // Describes one labelled row. The pointer to member says which text of the draft the row edits,
  // so one loop can build them all, and a new row needs just an entry in the list.
  struct FieldRow {
    QString label;
    QString ProfileDraft::*field;
    QString placeholder;
    int maxLines;
    const char* id;
  };
  const QList<FieldRow> rows{
      {UIText::onboardingBasicsText(), &ProfileDraft::basics, UIText::backgroundPlaceholderText(),
       2, "basics"},
      {UIText::onboardingStrengthsText(), &ProfileDraft::strengths,
       UIText::strengthsPlaceholderText(), 3, "strengths"},
      {UIText::onboardingWeaknessesText(), &ProfileDraft::weaknesses,
       UIText::weaknessesPlaceholderText(), 2, "weaknesses"},
      {UIText::interestsTitleText(), &ProfileDraft::interests, UIText::interestsPlaceholderText(),
       2, "interests"},
      {UIText::onboardingIntroText(), &ProfileDraft::intro,
       UIText::selfIntroductionPlaceholderText(), 3, "intro"},
  };
  for (const FieldRow& row : rows) {
    auto* line = new QHBoxLayout;
    line->setSpacing(12);
    QLabel* rowLabel = fieldLabel(row.label);
    // The label and the field are both aligned to the top; the 5 above the label lowers it towards
    // the field's first line, and it stays there as the field grows.
    rowLabel->setContentsMargins(0, 5, 0, 0);
    line->addWidget(rowLabel, 0, Qt::AlignTop);
    auto* field = new GrowingTextField(1, row.maxLines, content);
    DarkScrollBar::follow(*field, appearance_);
    field->setObjectName(name(row.id));
    field->setPlaceholderText(row.placeholder);
    field->setAccessibleName(row.label);
    line->addWidget(field, 1);
    stack->addLayout(line);
    fields_.append({field, row.field});
  }
  for (const auto& [field, member] : fields_) {
    connect(field, &QPlainTextEdit::textChanged, this, [this, field, member] {
      // The model takes whole drafts, so the current one is copied and a single member replaced;
      // the other texts stay as they were. When a change of the draft is announced back,
      // refreshDraft() finds this field already equal and leaves it alone.
      ProfileDraft draft = model_.draft();
      draft.*member = field->toPlainText();
      model_.setDraft(draft);
    });
  }
  stack->addWidget(
      label(UIText::allOptionalNoteText(), 12, QFont::Normal, DesignColor::textSecondary, content));
  stack->addStretch(1);
  scroll->setWidget(content);
  // Uses the surface colour instead of the canvas, as this scroll area lies inside a card.
  new EdgeFadeOverlay(*scroll, DesignColor::surface, appearance_);
  frameColumn->addWidget(scroll);
  column->addWidget(frame, 1);
  return page;
}

// Brings the shared controls in line with the model's page. It reads all it needs from the model
// and can be called at any time after construction, also when the page is unchanged.
void OnboardingView::showPage() {
  const int page = model_.page();
  for (int index = 0; index < pages_.size(); ++index) pages_[index]->setVisible(index == page);
  seal_->setVisible(model_.showsMascot());
  skipStep_->setVisible(model_.showsSkipButton());
  backLink_->setVisible(model_.showsBack());
  skipLink_->setVisible(model_.showsSkipLink());
  primary_->setText(model_.primaryTitle());
  primary_->updateGeometry();
  // The permissions page, number 1, sits directly on the button row; the other two get 14 of space
  // above it.
  buttonRow_->layout()->setContentsMargins(0, page == 1 ? 0 : 14, 0, 0);
  progress_->setAccessibleName(model_.stepLabel());
  // The capsules don't listen to the model, so without this they would keep showing the former
  // page.
  progress_->update();
}

// Refills both pickers even if one language changed, because a choice on one side can alter the
// other. Both the list and the selection come from the model and its session, so a refused choice
// falls back to the language still held.
void OnboardingView::refreshLanguages() {
  const TranslationSessionStore& session = model_.session();
  fill(source_, model_.sourceChoices(), session.sourceLanguage());
  fill(target_, model_.targetChoices(), session.targetLanguage());
  sample_->setLanguages(session.sourceLanguage(), session.targetLanguage());
}

// A granted permission shows the check and the "allowed" label and hides both state and button.
// Otherwise the state shows if there is one and the button if it is wanted: a state with
// showsButton false leaves the text alone, and no state with showsButton true leaves the button
// alone.
void OnboardingView::refreshStatuses() {
  // Each card says what the system reported, in the words of the settings' rows.
  const auto apply = [](const PermissionCard& card, bool granted, bool showsButton,
                        const std::optional<QString>& state) {
    card.granted->setVisible(granted);
    card.state->setText(state.value_or(QString()));
    card.state->setVisible(!granted && state.has_value());
    card.button->setVisible(!granted && showsButton);
    // The cast holds because permissionCard() stores a SymbolView in icon. card.symbol keeps the
    // card's own symbol, so it can return if a permission is withdrawn.
    static_cast<SymbolView*>(card.icon)->set(
        granted ? QStringLiteral("checkmark.circle.fill") : card.symbol,
        granted ? DesignColor::accent : DesignColor::textSecondary);
  };
  // System audio passes true, so its button stays on offer until access is granted; for the other
  // two the model decides.
  apply(audio_, model_.isSystemAudioGranted(), true, model_.systemAudioStateText());
  apply(mic_, model_.isMicrophoneGranted(), model_.showsMicrophoneButton(),
        model_.microphoneStateText());
  apply(speech_, model_.isSpeechGranted(), model_.showsSpeechButton(), model_.speechStateText());
  const std::optional<QString> note = model_.systemAudioNoteText();
  note_->setText(note.value_or(QString()));
  note_->setVisible(note.has_value());
}

// Carries the model's draft into the fields, for example after a résumé import.
void OnboardingView::refreshDraft() {
  const ProfileDraft& draft = model_.draft();
  for (const auto& [field, member] : fields_) {
    // Only a differing text is replaced, so the caret stays where the user types.
    if (field->toPlainText() != draft.*member) {
      // setPlainText() would otherwise send textChanged, and the handler would write the draft
      // back to the model in the middle of this loop.
      const QSignalBlocker quiet(field);
      field->setPlainText(draft.*member);
    }
  }
  const std::optional<QString> status = model_.resumeStatusText();
  resumeStatus_->setVisible(status.has_value());
  resumeCheck_->setVisible(status.has_value());
  if (status) {
    resumeStatus_->setText(*status);
    // The status doesn't wrap, so the tooltip offers the full text where a long one is cut off.
    resumeStatus_->setToolTip(*status);
  }
}

void OnboardingView::applicationBecameActive() { model_.refreshStatuses(); }

// Statuses may have changed while the guide was hidden, so they are read again each time it is
// shown.
void OnboardingView::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  model_.refreshStatuses();
}

// The view's palette goes first, since child widgets inherit from it; the labels then override
// their text colour on top of what they inherited. In the other direction a label would be copying
// the palette of the old scheme.
void OnboardingView::applyColors() {
  const ColorScheme scheme = colorSchemeOf(appearance_);
  QPalette colours = palette();
  colours.setColor(QPalette::Window, DesignColor::canvas.resolve(scheme));
  colours.setColor(QPalette::WindowText, DesignColor::textPrimary.resolve(scheme));
  colours.setColor(QPalette::ButtonText, DesignColor::textPrimary.resolve(scheme));
  colours.setColor(QPalette::Button, DesignColor::surface.resolve(scheme));
  colours.setColor(QPalette::Base, DesignColor::canvas.resolve(scheme));
  colours.setColor(QPalette::Text, DesignColor::textPrimary.resolve(scheme));
  colours.setColor(QPalette::PlaceholderText, DesignColor::textTertiary.resolve(scheme));
  colours.setColor(QPalette::Highlight, DesignColor::accent.resolve(scheme));
  colours.setColor(QPalette::HighlightedText, DesignColor::onAccent.resolve(scheme));
  setPalette(colours);
  for (const auto& [made, token] : coloured_) {
    QPalette own = made->palette();
    own.setColor(QPalette::WindowText, token.resolve(scheme));
    made->setPalette(own);
  }
  const QString accent = DesignColor::accent.resolve(scheme).name();
  for (const auto& [made, title] : titles_) {
    // The label holds rich text, so the title is escaped first; an ampersand in it would otherwise
    // be read as the start of an entity. The span around the full stop is the part that carries
    // the accent.
    made->setText(title.toHtmlEscaped() +
                  QStringLiteral("<span style=\"color:%1\">.</span>").arg(accent));
  }
  for (LinkButton* link : findChildren<LinkButton*>()) link->paint(scheme);
  update();
}

// Paints the canvas beneath all child widgets, resolved at paint time, so the update() at the end
// of applyColors() is enough to change it.
void OnboardingView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), DesignColor::canvas.resolve(colorSchemeOf(appearance_)));
}

}  // namespace orvane
