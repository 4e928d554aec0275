/*
 * Builds the strip above the captions and keeps its two changing texts, the language pair and the
 * mode, in step with the session store. The pill and the permission button get the same store and
 * update themselves, so the refresh here leaves them alone. Clicks on the mode chip go to the
 * store as a request for a settings category. The strip paints its own background and bottom line
 * beneath its children.
 */
#include "ui/workbench/stage_header_view.h"

#include <QHBoxLayout>
#include <QPainter>

#include "model/text/ui_text_capture.h"
#include "model/text/ui_text_console.h"
#include "session/translation_session_store.h"
#include "ui/design/design_color.h"
#include "ui/workbench/console_widgets.h"

namespace orvane {

StageHeaderView::StageHeaderView(TranslationSessionStore& session,
                                 PermissionActionButton::HasPane hasPane,
                                 platform::DesktopAppearance& appearance, QWidget* parent)
    : QWidget(parent), session_(session), appearance_(appearance) {
  setObjectName(QStringLiteral("orvane.stageHeader"));
  setFixedHeight(kHeight);
  auto* row = new QHBoxLayout(this);
  // The bottom margin of 1 keeps the children off the border line that paintEvent draws there.
  row->setContentsMargins(24, 0, 24, 1);
  row->setSpacing(12);
  row->addWidget(new SessionStatusPill(session_, appearance_, this));
  row->addWidget(new ConsoleDivider(20, appearance_, this));
  pair_ =
      new SymbolLabel(QStringLiteral("arrow.triangle.swap"), QString(),
                      FontToken{13, QFont::Medium}, DesignColor::textPrimary, appearance_, this);
  pair_->setObjectName(QStringLiteral("orvane.stageHeader.languagePair"));
  // The only item with a stretch factor: it takes the spare width and so pushes the mode chip and
  // the permission button to the right edge.
  row->addWidget(pair_, 1);
  row->addSpacing(12);
  mode_ = new ChipButton(QString(), QStringLiteral("cpu"), DesignColor::accent, appearance_, this);
  mode_->setObjectName(QStringLiteral("orvane.stageHeader.mode"));
  mode_->setToolTip(UIText::configureTranslationSettings());
  mode_->setAccessibleName(UIText::translationSettingsLabel());
  connect(mode_, &QAbstractButton::clicked, this,
          [this] { session_.setRequestedSettingsCategoryId(QStringLiteral("general")); });
  row->addWidget(mode_);
  // Moves the callback out of the parameter, so hasPane must not be used after this line. The
  // button hides itself when not needed, and the layout then closes the gap.
  row->addWidget(new PermissionActionButton(session_, std::move(hasPane), appearance_, this));

  // As one braced list, these signals must share a signature. A new input to either text needs its
  // signal here, or the strip shows an old value until another one fires.
  for (auto signal :
       {&TranslationSessionStore::sourceLanguageChanged,
        &TranslationSessionStore::targetLanguageChanged,
        &TranslationSessionStore::selectedModelChanged,
        &TranslationSessionStore::translationTierChanged,
        &TranslationSessionStore::cloudTranslationSetAsideChanged,
        &TranslationSessionStore::isRunningChanged, &TranslationSessionStore::isStartingChanged}) {
    connect(&session_, signal, this, &StageHeaderView::refresh);
  }
  connect(&appearance_, &platform::DesktopAppearance::changed, this, qOverload<>(&QWidget::update));
  refresh();
}

void StageHeaderView::refresh() {
  pair_->setText(session_.languagePairTitle());
  const QString mode = session_.modeSummaryText();
  mode_->setChipText(mode);
  // The accessible name is a fixed label, so the current mode is spoken through the description.
  mode_->setAccessibleDescription(mode);
}

void StageHeaderView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const ColorScheme scheme = colorSchemeOf(appearance_);
  painter.fillRect(rect(), DesignColor::canvas.resolve(scheme));
  // The last pixel row: at the fixed height of 52 this is y = 51.
  painter.fillRect(QRect(0, height() - 1, width(), 1), DesignColor::border.resolve(scheme));
}

}  // namespace orvane
