/*
 * Builds the window's fixed parts once, then swaps only the page under the header. A row click or
 * Escape writes a section to the workbench model, and the model's change signal leads back to
 * showSection, which keeps or replaces the page, then refreshes colours, header text and check
 * marks. shown_, page_ and pageIsSettingsView_ are written together there, and the queries and key
 * handling read them. applyColors also fills the title and subtitle from shown_, so it has to run
 * after shown_ changes.
 */
#include "ui/settings/settings_window_view.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include "model/text/ui_text_settings.h"
#include "model/text/ui_text_shell.h"
#include "platform/desktop/desktop_appearance.h"
#include "ui/design/design_color.h"
#include "ui/design/design_font.h"
#include "ui/design/design_icons.h"
#include "ui/design/workbench_window_actions.h"
#include "ui/settings/settings_view.h"
#include "ui/settings/settings_view_model.h"
#include "ui/windows/quit_widgets.h"
#include "ui/windows/workbench_model.h"

namespace orvane {

namespace {

std::optional<ColorScheme> schemeOf(const platform::DesktopAppearance* appearance) {
  if (!appearance) return std::nullopt;
  return colorSchemeOf(*appearance);
}

// Holds both colours in one icon: Qt draws the On pixmap while the button is checked, so
// setChecked alone recolours it. Rendering at 40 pixels for a 20 pixel icon size leaves enough
// detail for a display scale of 2.
QIcon rowIcon(SettingsSection section, const QColor& normal, const QColor& selected) {
  QIcon icon;
  for (const auto& [mode, color] :
       {std::pair{QIcon::Off, normal}, std::pair{QIcon::On, selected}}) {
    const QImage image = DesignIcons::render(sidebarSymbol(section), QSize(40, 40), color);
    icon.addPixmap(QPixmap::fromImage(image), QIcon::Normal, mode);
  }
  return icon;
}

}  // namespace

QList<SettingsSection> SettingsWindowView::listedSections() { return sidebarSections(); }

SettingsWindowView::SettingsWindowView(WorkbenchModel& workbench,
                                       std::function<void()> reviewOnboarding, PageFactories pages,
                                       Options options, QWidget* parent)
    : QWidget(parent),
      workbench_(workbench),
      reviewOnboarding_(std::move(reviewOnboarding)),
      pages_(std::move(pages)),
      options_(std::move(options)) {
  setMinimumSize(900, 600);
  setAutoFillBackground(true);
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);

  sidebar_ = new QWidget(this);
  // The style sheet in applyColors selects the sidebar by this name, with the dots escaped; change
  // both together.
  sidebar_->setObjectName(QStringLiteral("orvane.settings.sidebar"));
  sidebar_->setFixedWidth(kSidebarWidth);
  sidebar_->setAttribute(Qt::WA_StyledBackground);
  auto* side = new QVBoxLayout(sidebar_);
  side->setContentsMargins(10, 52, 10, 16);
  side->setSpacing(2);
  for (SettingsSection section : listedSections()) {
    auto* button = new QPushButton(UIText::settingsSectionTitle(section), sidebar_);
    button->setObjectName(QStringLiteral("orvane.settings.") + toRaw(section));
    // applyColors styles the rows through this property, and the checked state picks their colours
    // and icon.
    button->setCheckable(true);
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setIconSize(QSize(20, 20));
    button->setFixedHeight(44);
    // A checkable button toggles itself before clicked is emitted, so a click on the checked row
    // has just unchecked it, and the model's value may not change. The direct showSection call
    // sets the check marks again in that case.
    connect(button, &QPushButton::clicked, this, [this, section] {
      workbench_.setSettingsSection(section);
      // A click on the current row keeps it highlighted.
      showSection(workbench_.settingsSection());
    });
    rows_[section] = button;
    side->addWidget(button);
  }
  side->addStretch(1);
  // The button takes the appearance by reference, so a null one rules it out as much as a missing
  // action does.
  if (options_.showLibrary && options_.appearance) {
    auto* actions = new QHBoxLayout;
    actions->setContentsMargins(6, 8, 6, 0);
    actions->setSpacing(4);
    actions->addStretch(1);
    // window() is evaluated at the click, so the library gets the top-level window that holds the
    // view then, even if the view was reparented after construction.
    auto* library = new WorkbenchLibraryButton(
        WorkbenchWindowActions{.showLibrary = [this] { options_.showLibrary(window()); }},
        *options_.appearance, sidebar_);
    library->setObjectName(QStringLiteral("orvane.settings.libraryButton"));
    actions->addWidget(library);
    side->addLayout(actions);
  }
  if (options_.requestQuit) {
    auto* quit = new QuitOrvaneButton(sidebar_);
    quit->setObjectName(QStringLiteral("orvane.settings.quitButton"));
    quit->setColorScheme(schemeOf(options_.appearance));
    connect(quit, &QAbstractButton::clicked, this, [this] { options_.requestQuit(); });
    side->addSpacing(12);
    side->addWidget(quit, 0, Qt::AlignLeft);
  }
  version_ = new QLabel(UIText::versionLabel(options_.shortVersion, options_.build), sidebar_);
  version_->setObjectName(QStringLiteral("orvane.settings.appVersion"));
  version_->setFont(FontToken{11, QFont::Normal}.font());
  version_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  version_->setContentsMargins(16, 8, 16, 0);
  side->addWidget(version_);
  row->addWidget(sidebar_);

  auto* detail = new QWidget(this);
  auto* column = new QVBoxLayout(detail);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  auto* header = new QWidget(detail);
  auto* headerColumn = new QVBoxLayout(header);
  headerColumn->setContentsMargins(32, 28, 32, 12);
  headerColumn->setSpacing(4);
  title_ = new QLabel(header);
  title_->setObjectName(QStringLiteral("orvane.settings.title"));
  QFont titleFont = FontToken{28, QFont::DemiBold}.font();
  titleFont.setLetterSpacing(QFont::AbsoluteSpacing, -0.8);
  title_->setFont(titleFont);
  // Needed for the span that colours the full stop in applyColors.
  title_->setTextFormat(Qt::RichText);
  subtitle_ = new QLabel(header);
  subtitle_->setObjectName(QStringLiteral("orvane.settings.subtitle"));
  subtitle_->setFont(FontToken{14, QFont::Normal}.font());
  subtitle_->setWordWrap(true);
  headerColumn->addWidget(title_);
  headerColumn->addWidget(subtitle_);
  column->addWidget(header);
  pageHost_ = new QWidget(detail);
  // showSection adds pages through pageHost_->layout(), so this layout has to exist before the
  // first call at the end of the constructor.
  auto* host = new QVBoxLayout(pageHost_);
  host->setContentsMargins(0, 0, 0, 0);
  column->addWidget(pageHost_, 1);
  row->addWidget(detail, 1);

  connect(&workbench_, &WorkbenchModel::settingsSectionChanged, this, [this] {
    const SettingsSection section = workbench_.settingsSection();
    // Whoever writes a retired section, it is folded on the next change.
    if (currentSection(section) != section) {
      // This write emits the signal again, and the nested call does the showing, hence the return.
      // For example, recognition is rewritten to language, which folds to itself and is shown. The
      // recursion ends because folding a folded section changes nothing.
      workbench_.setSettingsSection(currentSection(section));
      return;
    }
    showSection(section);
  });
  if (options_.appearance) {
    connect(options_.appearance, &platform::DesktopAppearance::changed, this,
            &SettingsWindowView::applyColors);
  }
  // Comes last because showSection reaches applyColors, which uses the sidebar, the labels and the
  // rows without null checks. The final call is needed even without a fold, since then nothing has
  // signalled yet.
  const SettingsSection opened = workbench_.settingsSection();
  if (currentSection(opened) != opened) workbench_.setSettingsSection(currentSection(opened));
  showSection(workbench_.settingsSection());
}

SettingsSection SettingsWindowView::highlightedRow() const { return sidebarRow(shown_); }

// Null for a section without a row of its own, such as layout or persona.
QAbstractButton* SettingsWindowView::rowButton(SettingsSection section) const {
  const auto found = rows_.find(section);
  return found == rows_.end() ? nullptr : found->second;
}

// Also null when the factory made some other widget, because the cast then fails.
SettingsView* SettingsWindowView::settingsView() const {
  return pageIsSettingsView_ ? qobject_cast<SettingsView*>(page_) : nullptr;
}

// shown_ alone is not enough: with no page handed in for layout, the section can be current while
// the settings view or nothing shows, and Escape must then not be taken.
bool SettingsWindowView::showsEditor() const {
  return page_ != nullptr && !pageIsSettingsView_ &&
         (shown_ == SettingsSection::layout || shown_ == SettingsSection::persona);
}

void SettingsWindowView::keyPressEvent(QKeyEvent* event) {
  // The layout and persona editors are the innermost thing open: Escape goes back to the
  // section that opened them; otherwise the window closes.
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier && showsEditor()) {
    event->accept();
    workbench_.setSettingsSection(sidebarRow(shown_));
    return;
  }
  // QWidget leaves the key unaccepted, so Qt offers it to the parent widget.
  QWidget::keyPressEvent(event);
}

void SettingsWindowView::reviewOnboarding() const {
  if (reviewOnboarding_) reviewOnboarding_();
}

void SettingsWindowView::showSection(SettingsSection section) {
  const SettingsSection shown = currentSection(section);
  // Without an entry for layout or persona, the section falls back to the settings view if there
  // is a factory for it.
  const bool editor = (shown == SettingsSection::layout || shown == SettingsSection::persona) &&
                      pages_.contains(shown);
  const bool usesSettingsView = !editor && options_.settingsView;
  // The settings view lives while no editor shows; a handed page while its section shows.
  const bool keep =
      usesSettingsView ? pageIsSettingsView_ : (page_ && !pageIsSettingsView_ && shown == shown_);
  // Set after keep, which compares with the previous section, and before applyColors, which reads
  // the new one.
  shown_ = shown;
  if (!keep) {
    if (page_) {
      // The switch can start inside the page's own event, such as Escape typed in its field, so
      // deletion waits for the event loop. Hiding it takes it off the screen until then.
      page_->hide();
      page_->deleteLater();
      page_ = nullptr;
      pageIsSettingsView_ = false;
    }
    if (usesSettingsView) {
      page_ = options_.settingsView(pageHost_);
      pageIsSettingsView_ = page_ != nullptr;
    } else if (const auto factory = pages_.find(shown);
               factory != pages_.end() && factory->second) {
      page_ = factory->second(pageHost_);
      // Matches the header's side margins of 32, so the page lines up with the title.
      if (page_ && shown == SettingsSection::persona) page_->setContentsMargins(32, 0, 32, 0);
    }
    if (page_) {
      pageHost_->layout()->addWidget(page_);
      page_->show();
    }
  }
  // Runs for a kept page too, because the header text and check marks still change between
  // sections that share the settings view.
  applyColors();
  for (const auto& [row, button] : rows_) button->setChecked(row == sidebarRow(shown_));
}

void SettingsWindowView::applyColors() {
  const std::optional<ColorScheme> scheme = schemeOf(options_.appearance);
  const QColor accent = DesignColor::accent.resolve(scheme);
  const QColor primary = DesignColor::textPrimary.resolve(scheme);
  const QColor secondary = DesignColor::textSecondary.resolve(scheme);
  QPalette window = palette();
  window.setColor(QPalette::Window, DesignColor::canvas.resolve(scheme));
  window.setColor(QPalette::WindowText, primary);
  setPalette(window);
  QPalette side = sidebar_->palette();
  side.setColor(QPalette::Window, DesignColor::surface.resolve(scheme));
  sidebar_->setPalette(side);
  // The arguments fill the markers by number, not by position in the text: %1 is the border, %2
  // the row text, %3 and %4 the checked text and background, %5 the sidebar background.
  sidebar_->setStyleSheet(
      QStringLiteral("#orvane\\.settings\\.sidebar { background: %5; border-right: 1px solid %1; }"
                     "QPushButton[checkable=\"true\"] { text-align: left; padding: 0 12px; border: "
                     "none; border-radius: 10px; color: %2; font-size: 15px; font-weight: 500; "
                     "background: transparent; }"
                     "QPushButton[checkable=\"true\"]:checked { color: %3; background: %4; "
                     "font-weight: 600; }")
          .arg(DesignColor::border.resolve(scheme).name(), primary.name(), accent.name(),
               DesignColor::accentTint.resolve(scheme).name(),
               DesignColor::surface.resolve(scheme).name()));
  // The colours are baked into the pixmaps, so a scheme change needs new icons; the style sheet
  // cannot recolour them.
  for (const auto& [section, button] : rows_) {
    button->setIcon(rowIcon(section, primary, accent));
  }
  QPalette versionColours = version_->palette();
  versionColours.setColor(QPalette::WindowText, secondary);
  version_->setPalette(versionColours);
  // Only the title is escaped, so markup characters in it show as text while the span still
  // colours the full stop.
  title_->setText(UIText::settingsSectionTitle(shown_).toHtmlEscaped() +
                  QStringLiteral("<span style=\"color:%1\">.</span>").arg(accent.name()));
  subtitle_->setText(UIText::settingsSectionSubtitle(shown_));
  QPalette subtitleColours = subtitle_->palette();
  subtitleColours.setColor(QPalette::WindowText, secondary);
  subtitle_->setPalette(subtitleColours);
  QPalette titleColours = title_->palette();
  titleColours.setColor(QPalette::WindowText, primary);
  title_->setPalette(titleColours);
}

// Rebuilt from shown_ because title_ holds markup; the full stop must match the one applyColors
// appends. In English, notch gives "Display.".
QString SettingsWindowView::shownTitle() const {
  return UIText::settingsSectionTitle(shown_) + QLatin1Char('.');
}
QString SettingsWindowView::shownSubtitle() const { return subtitle_->text(); }

}  // namespace orvane
