/*
 * Shows the update notice held by the checker as a rounded row with a symbol, a sentence, a
 * download capsule and a close button. The banner keeps no copy of the notice: look() derives
 * text, symbol and weight from it on each call, and both render() and paintEvent() start there.
 * The checker, the workbench step and the desktop appearance each signal a change, and render()
 * then sets visibility first and restyles the child widgets. Clicks go outward, to the checker for
 * dismissal and to the openUrl callback for the download address.
 */
#include "ui/account/app_update_banner.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

#include "model/text/ui_text_account_views.h"
#include "model/workbench_navigation.h"
#include "platform/desktop/desktop_appearance.h"
#include "ui/design/design_icons.h"
#include "ui/design/workbench_capsule_button.h"
#include "ui/windows/app_update_checker.h"
#include "ui/windows/workbench_model.h"

namespace orvane {

// isRequired alone picks the form; the version only goes into the sentence. Both branches set
// every field, so nothing of one form carries over into the other.
AppUpdateBannerLook AppUpdateBannerLook::of(const AppUpdateNotice& notice) {
  if (notice.isRequired) {
    return {.text = UIText::account::updateRequired(notice.version),
            .symbol = QStringLiteral("exclamationmark.circle.fill"),
            .symbolColor = DesignColor::warning,
            .semibold = true,
            .filledDownload = true,
            .border = true};
  }
  return {.text = UIText::account::updateAvailable(notice.version),
          .symbol = QStringLiteral("arrow.down.circle.fill"),
          .symbolColor = DesignColor::accent,
          .semibold = false,
          .filledDownload = false,
          .border = false};
}

namespace {
// The bottom margin is 0, so the gap of 8 lies above the row only. At a banner width of 520 the
// row gets 520 - 2 * 16 = 488.
constexpr int kSide = 16;
constexpr int kTop = 8;
constexpr double kRadius = 10;
}  // namespace

AppUpdateBanner::AppUpdateBanner(Dependencies dependencies, QWidget* parent)
    : QWidget(parent),
      checker_(dependencies.checker),
      workbench_(dependencies.workbench),
      appearance_(dependencies.appearance),
      openUrl_(std::move(dependencies.openUrl)) {
  setObjectName(QStringLiteral("appUpdateBanner"));
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(kSide, kTop, kSide, 0);
  // The row is created without a parent; outer->addWidget() below hands it to the banner, which
  // then owns it and the widgets in its layout.
  row_ = new QWidget;
  row_->setAccessibleName(QStringLiteral("appUpdate"));
  rowLayout_ = new QHBoxLayout(row_);
  rowLayout_->setContentsMargins(14, 10, 14, 10);
  rowLayout_->setSpacing(12);
  symbol_ = new QLabel;
  symbol_->setFixedSize(16, 16);
  text_ = new QLabel;
  text_->setObjectName(QStringLiteral("appUpdateText"));
  text_->setWordWrap(true);
  text_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  dismiss_ = new QPushButton;
  dismiss_->setObjectName(QStringLiteral("appUpdateDismiss"));
  dismiss_->setFlat(true);
  dismiss_->setCursor(Qt::PointingHandCursor);
  dismiss_->setFixedSize(24, 24);
  dismiss_->setIconSize(QSize(12, 12));
  dismiss_->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; }"));
  rowLayout_->addWidget(symbol_, 0, Qt::AlignVCenter);
  rowLayout_->addWidget(text_, 1);
  rowLayout_->addSpacing(8);
  rowLayout_->addWidget(dismiss_, 0, Qt::AlignVCenter);
  outer->addWidget(row_);

  // The click changes nothing in the banner itself. The checker drops its notice, and the banner
  // hides when render() runs again.
  connect(dismiss_, &QPushButton::clicked, this, [this] {
    if (checker_) checker_->dismiss();
  });
  if (checker_) {
    connect(checker_, &AppUpdateChecker::noticeChanged, this, &AppUpdateBanner::render);
  }
  // Unlike checker_, this is a plain pointer that does not clear itself, so the model has to be
  // alive whenever render() or isShown() may run.
  if (workbench_) {
    connect(workbench_, &WorkbenchModel::stepChanged, this, &AppUpdateBanner::render);
  }
  connect(&appearance_, &platform::DesktopAppearance::changed, this, &AppUpdateBanner::render);
  // The first pass sets the initial visibility. Without a notice it stops early, and download_
  // stays null until a later render() finds one.
  render();
}

AppUpdateBanner::~AppUpdateBanner() = default;

std::optional<AppUpdateBannerLook> AppUpdateBanner::look() const {
  // checker_ is a QPointer, so a destroyed checker reads as null here and counts as having no
  // notice.
  if (!checker_ || !checker_->notice()) return std::nullopt;
  return AppUpdateBannerLook::of(*checker_->notice());
}

bool AppUpdateBanner::isShown() const {
  return look().has_value() && (workbench_ == nullptr || workbench_->step() != WorkbenchStep::live);
}

// Valid only after render() has run with a notice, because the capsule is first created there.
QAbstractButton& AppUpdateBanner::downloadButton() const { return *download_; }

void AppUpdateBanner::render() {
  const std::optional<AppUpdateBannerLook> look = this->look();
  const bool shown = isShown();
  // Visibility is set before the early return, so a notice that has gone away still hides the
  // banner. On the live step the look exists while shown is false; the hidden widgets are styled
  // all the same and are ready when the step changes.
  setVisible(shown);
  if (!look) return;
  const ColorScheme scheme = colorSchemeOf(appearance_);
  // The 32 pixel image is scaled into the 16 by 16 label, which leaves two image pixels per
  // logical pixel for dense screens.
  symbol_->setPixmap(QPixmap::fromImage(
      DesignIcons::render(look->symbol, QSize(32, 32), look->symbolColor.resolve(scheme))));
  symbol_->setScaledContents(true);
  text_->setText(look->text);
  QFont font = text_->font();
  font.setPointSize(13);
  font.setWeight(look->semibold ? QFont::DemiBold : QFont::Medium);
  text_->setFont(font);
  text_->setStyleSheet(QStringLiteral("color: %1; background: transparent;")
                           .arg(DesignColor::textPrimary.resolve(scheme).name(QColor::HexArgb)));
  // The capsule's form follows the notice: a new one when the form changes.
  if (download_ == nullptr || download_->isProminent() != look->filledDownload) {
    // Deleting the widget also takes it out of the row layout, so the insert index below holds for
    // a rebuild as well as for the first build.
    delete download_;
    download_ = new WorkbenchCapsuleButton(UIText::account::download(), look->filledDownload,
                                           DesignColor::accent, appearance_);
    download_->setObjectName(QStringLiteral("appUpdateDownload"));
    // The layout holds symbol 0, text 1, spacing 2 and dismiss 3, so index 3 puts the capsule
    // between the spacing and the close button.
    rowLayout_->insertWidget(3, download_, 0, Qt::AlignVCenter);
    // The row may already be on screen, and a child added to a visible parent is not shown by that
    // alone.
    download_->show();
    connect(download_, &QAbstractButton::clicked, this, [this] {
      // The address is read at the click, not captured, because the same capsule stays in use when
      // one notice replaces another of the same form.
      if (checker_ && checker_->notice() && openUrl_) openUrl_(checker_->notice()->downloadUrl);
    });
  }
  download_->setText(UIText::account::download());
  dismiss_->setIcon(QIcon(QPixmap::fromImage(DesignIcons::render(
      QStringLiteral("xmark"), QSize(24, 24), DesignColor::textSecondary.resolve(scheme)))));
  dismiss_->setAccessibleName(UIText::account::dismissUpdate());
  dismiss_->setToolTip(UIText::account::dismissUpdate());
  // Background and border are painted from the look and the colour scheme, not held by a child
  // widget, so they need their own repaint.
  update();
}

void AppUpdateBanner::paintEvent(QPaintEvent*) {
  const std::optional<AppUpdateBannerLook> look = this->look();
  if (!look) return;
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const ColorScheme scheme = colorSchemeOf(appearance_);
  // The row's geometry is in banner coordinates, so the fill leaves the outer margins unpainted.
  const QRectF area = QRectF(row_->geometry());
  QPainterPath shape;
  shape.addRoundedRect(area, kRadius, kRadius);
  painter.fillPath(shape, DesignColor::accentTint.resolve(scheme));
  if (look->border) {
    painter.setPen(QPen(DesignColor::warning.resolve(scheme), 1));
    painter.setBrush(Qt::NoBrush);
    // A pen of width 1 is centred on its path. Moving the path in by 0.5 keeps the whole stroke
    // inside the fill, and the radius of 9.5 keeps its corners parallel to the fill's 10.
    painter.drawRoundedRect(area.adjusted(0.5, 0.5, -0.5, -0.5), kRadius - 0.5, kRadius - 0.5);
  }
}

}  // namespace orvane
