/*
 * Builds the work window's top bar: a group with the brand mark and the step tabs, and a group
 * with the return-to-live button, the settings gear and an optional accessory. Clicks and
 * shortcuts write the step to the workbench model; the model's and the session's signals then lead
 * to refresh, which derives titles, selection and visibility from their current state. Refresh
 * ends in place, which positions both groups by hand, so a change of text or visibility also moves
 * them. The dot and the clock are the live page's own widgets and update themselves.
 */
#include "ui/workbench/workbench_top_bar.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QShortcut>
#include <cmath>

#include "model/text/ui_text_app.h"
#include "model/text/ui_text_company.h"
#include "model/text/ui_text_shell.h"
#include "model/text/ui_text_workbench.h"
#include "session/translation_session_store.h"
#include "ui/design/brand_mark.h"
#include "ui/design/design_color.h"
#include "ui/design/design_font.h"
#include "ui/design/design_icons.h"
#include "ui/design/window_drag_modifier.h"
#include "ui/windows/workbench_model.h"
#include "ui/workbench/workbench_rules.h"

namespace orvane {

namespace {

bool activeOf(const TranslationSessionStore& session) {
  return workbench_rules::isSessionActive(session.isRunning(), session.isStarting(),
                                          session.isPaused());
}

// The gear: "gearshape" in secondary text on a 30-pt square.
class GearButton : public QAbstractButton {
 public:
  GearButton(platform::DesktopAppearance& appearance, QWidget* parent)
      : QAbstractButton(parent), appearance_(appearance) {
    setFixedSize(30, 30);
    setCursor(Qt::PointingHandCursor);
    connect(&appearance_, &platform::DesktopAppearance::changed, this,
            qOverload<>(&QWidget::update));
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(isDown() ? 0.6 : 1.0);
    // The icon is 15 wide on a 30 square, so an offset of (30 - 15) / 2 = 7.5 centres it.
    DesignIcons::paint(painter, QRectF(7.5, 7.5, 15, 15), QStringLiteral("gearshape"),
                       DesignColor::textSecondary.resolve(colorSchemeOf(appearance_)));
  }

 private:
  platform::DesktopAppearance& appearance_;
};

// The return-to-live button's face: the status dot and the clock side by side.
class ReturnToLiveButton : public QAbstractButton {
 public:
  explicit ReturnToLiveButton(QWidget* parent) : QAbstractButton(parent) {
    setCursor(Qt::PointingHandCursor);
    // The row starts empty; the top bar adds the dot and the clock to it through layout().
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
  }
  QSize sizeHint() const override { return layout()->sizeHint(); }

 protected:
  // QAbstractButton leaves paintEvent pure virtual, so an override is required; it stays empty
  // because the child widgets draw all there is to see.
  void paintEvent(QPaintEvent*) override {}
};

}  // namespace

WorkbenchTabButton::WorkbenchTabButton(WorkbenchStep step, platform::DesktopAppearance& appearance,
                                       QWidget* parent)
    : QAbstractButton(parent), step_(step), appearance_(appearance) {
  setCursor(Qt::PointingHandCursor);
  setObjectName(QStringLiteral("orvane.workbench.tab.") + toRaw(step));
  setCheckable(true);
  connect(&appearance_, &platform::DesktopAppearance::changed, this, qOverload<>(&QWidget::update));
}

void WorkbenchTabButton::setSelected(bool selected) {
  // Painting and measuring read isSelected_, not the button's checked state, which a click can
  // toggle on its own. Both are set here to bring them back together.
  isSelected_ = selected;
  setChecked(selected);
  updateGeometry();
  update();
}

QSize WorkbenchTabButton::sizeHint() const {
  const QFontMetricsF metrics(FontToken{14, isSelected_ ? QFont::DemiBold : QFont::Normal}.font());
  // The semibold width always, so that selecting a tab does not shift its neighbours.
  const QFontMetricsF bold(FontToken{14, QFont::DemiBold}.font());
  // Rounded up so that a fraction of a pixel does not clip the text. The extra 16 is the 8 above
  // and 8 below that paintEvent takes off again.
  return {static_cast<int>(std::ceil(
              std::max(metrics.horizontalAdvance(text()), bold.horizontalAdvance(text())))),
          static_cast<int>(std::ceil(metrics.height())) + 16};
}

void WorkbenchTabButton::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const ColorScheme scheme = colorSchemeOf(appearance_);
  painter.setFont(FontToken{14, isSelected_ ? QFont::DemiBold : QFont::Normal}.font());
  painter.setPen(
      (isSelected_ ? DesignColor::textPrimary : DesignColor::textTertiary).resolve(scheme));
  painter.drawText(QRectF(rect()).adjusted(0, 8, 0, -8), Qt::AlignCenter, text());
  if (isSelected_) {
    // Centred on the bottom edge: a tab 54 wide puts the 14-wide bar at (54 - 14) / 2 = 20. The
    // radius of 1 is half the bar's height, which rounds its ends fully.
    const QRectF bar((width() - 14) / 2.0, height() - 2, 14, 2);
    QPainterPath capsule;
    capsule.addRoundedRect(bar, 1, 1);
    painter.fillPath(capsule, DesignColor::accent.resolve(scheme));
  }
}

WorkbenchTopBar::WorkbenchTopBar(Options o, QWidget* parent)
    : QWidget(parent),
      workbench_(o.workbench),
      session_(o.session),
      isBriefing_(o.isBriefing),
      isEmbedded_(o.isEmbedded) {
  setObjectName(QStringLiteral("orvane.workbench.topBar"));
  setFixedHeight(kHeight);
  drag_ = new WindowDragModifier(!isEmbedded_, this);
  drag_->setObjectName(QStringLiteral("orvane.workbench.dragArea"));

  // This group and the right one have a row layout inside, but the bar itself has none; place sets
  // their geometry.
  left_ = new QWidget(this);
  auto* leftRow = new QHBoxLayout(left_);
  leftRow->setContentsMargins(0, 0, 0, 0);
  leftRow->setSpacing(22);
  leftRow->addWidget(new BrandMark(18, BrandIconCache::shared(), left_), 0, Qt::AlignVCenter);
  const QList<WorkbenchStep> steps = workbench_rules::tabSteps();
  for (int index = 0; index < steps.size(); ++index) {
    auto* tab = new WorkbenchTabButton(steps[index], o.appearance, left_);
    connect(tab, &QAbstractButton::clicked, this, [this, step = steps[index]] { selectTab(step); });
    // Key_1 plus the index gives Ctrl+1 for prepare, Ctrl+2 for review and Ctrl+3 for companies,
    // so the shortcuts follow the order of tabSteps.
    auto* shortcut =
        new QShortcut(QKeySequence(Qt::CTRL | static_cast<Qt::Key>(Qt::Key_1 + index)), this);
    // Works while the window is active, wherever the focus is inside it.
    shortcut->setContext(Qt::WindowShortcut);
    connect(shortcut, &QShortcut::activated, this,
            [this, step = steps[index]] { selectTab(step); });
    leftRow->addWidget(tab, 0, Qt::AlignVCenter);
    tabs_.append(tab);
  }

  right_ = new QWidget(this);
  auto* rightRow = new QHBoxLayout(right_);
  rightRow->setContentsMargins(0, 0, 0, 0);
  rightRow->setSpacing(16);
  auto* back = new ReturnToLiveButton(right_);
  back->setObjectName(QStringLiteral("orvane.workbench.returnToLive"));
  back->layout()->addWidget(new LiveStatusDot(session_, o.appearance, back));
  back->layout()->addWidget(
      new LiveClockText(o.scheduler, o.clock, o.liveElapsedOverride, 12, o.appearance, back));
  // Mouse events pass through the dot and the clock to the button beneath, so that the whole face
  // acts as one button. The loop has to come after both were added.
  for (int i = 0; i < back->layout()->count(); ++i) {
    back->layout()->itemAt(i)->widget()->setAttribute(Qt::WA_TransparentForMouseEvents);
  }
  connect(back, &QAbstractButton::clicked, this, [this] {
    if (workbench_.step() != WorkbenchStep::live) workbench_.setStep(WorkbenchStep::live);
  });
  returnToLive_ = back;
  rightRow->addWidget(back, 0, Qt::AlignVCenter);

  gear_ = new GearButton(o.appearance, right_);
  gear_->setObjectName(QStringLiteral("orvane.workbench.settingsMenu"));
  gear_->setToolTip(UIText::settingsGearHelp());
  gear_->setAccessibleName(UIText::settingsGearLabel());
  menu_ = new QMenu(gear_);
  menu_->setObjectName(QStringLiteral("orvane.workbench.settingsMenu.menu"));
  QAction* settings = menu_->addAction(UIText::settingsMenuItem());
  settings->setObjectName(QStringLiteral("orvane.workbench.settingsMenu.settings"));
  connect(settings, &QAction::triggered, this, [this] { workbench_.openSettings(); });
  menu_->addSeparator();
  QAction* quit = menu_->addAction(UIText::quitMenuItem());
  quit->setObjectName(QStringLiteral("orvane.workbench.settingsMenu.quit"));
  // The callback is copied into the handler, since the options are gone by the time the menu is
  // used; an empty one makes the item do nothing.
  connect(quit, &QAction::triggered, this, [request = o.requestQuit] {
    if (request) request();
  });
  // Opens at the gear's lower left corner. popup returns at once, without waiting for a choice.
  connect(gear_, &QAbstractButton::clicked, this,
          [this] { menu_->popup(gear_->mapToGlobal(QPoint(0, gear_->height()))); });
  rightRow->addWidget(gear_, 0, Qt::AlignVCenter);
  // Reparenting hands the accessory to the right group, which from then on deletes it along with
  // itself.
  if (o.trailingAccessory) {
    o.trailingAccessory->setParent(right_);
    rightRow->addWidget(o.trailingAccessory, 0, Qt::AlignVCenter);
  }

  connect(&workbench_, &WorkbenchModel::stepChanged, this, &WorkbenchTopBar::refresh);
  for (auto signal :
       {&TranslationSessionStore::isRunningChanged, &TranslationSessionStore::isPausedChanged,
        &TranslationSessionStore::isStartingChanged}) {
    connect(&session_, signal, this, &WorkbenchTopBar::refresh);
  }
  // The tabs have no titles until this first call, and the return button's visibility is not yet
  // decided.
  refresh();
}

void WorkbenchTopBar::setBriefing(bool isBriefing) {
  if (isBriefing_ == isBriefing) return;
  isBriefing_ = isBriefing;
  refresh();
}

void WorkbenchTopBar::selectTab(WorkbenchStep step) {
  // Setting a new step brings stepChanged and with it a refresh. Clicking the tab that is already
  // open sends no signal, yet the click has toggled the checkable button, so the refresh below is
  // needed to restore its checked state.
  if (workbench_.step() != step) workbench_.setStep(step);
  refresh();
}

void WorkbenchTopBar::refresh() {
  const bool active = activeOf(session_);
  const WorkbenchStep step = workbench_.step();
  for (WorkbenchTabButton* tab : tabs_) {
    tab->setText(UIText::workbenchStepTitle(tab->step(), isBriefing_));
    tab->setSelected(workbench_rules::isTabSelected(tab->step(), step, active));
  }
  returnToLive_->setVisible(workbench_rules::showsReturnToLive(active, step));
  returnToLive_->setToolTip(
      UIText::sessionStatusTitle(isBriefing_, session_.isPaused(), session_.isStarting()));
  // New titles and a shown or hidden return button change the groups' widths, so they are
  // positioned again after every refresh.
  place();
}

void WorkbenchTopBar::place() {
  drag_->setGeometry(rect());
  // The drag area covers the whole bar and must lie beneath the groups, or it would take the
  // clicks meant for the tabs and the gear.
  drag_->lower();
  left_->adjustSize();
  right_->adjustSize();
  const QSize leftSize = left_->sizeHint();
  // Centred on the full width of the bar, whatever the right group takes up: a bar of 900 and a
  // group of 300 give (900 - 300) / 2 = 300. Embedded, the group starts at a fixed 28 instead.
  const int leftX = isEmbedded_ ? 28 : (width() - leftSize.width()) / 2;
  left_->setGeometry(leftX, (height() - leftSize.height()) / 2, leftSize.width(),
                     leftSize.height());
  const QSize rightSize = right_->sizeHint();
  // Keeps 18 free at the right edge: a bar of 900 and a group of 90 put it at 900 - 18 - 90 = 792.
  right_->setGeometry(width() - 18 - rightSize.width(), (height() - rightSize.height()) / 2,
                      rightSize.width(), rightSize.height());
}

// No layout manages the bar's own children, so each resize has to position them here.
void WorkbenchTopBar::resizeEvent(QResizeEvent*) { place(); }

}  // namespace orvane
