/*
 * Lays out a page's header row: title, stretch, optional trailing control and Done button. The
 * button and an Escape shortcut each hold a copy of the close callback, and an empty callback
 * makes both do nothing. The title is rich text with a colour written into it, so it is rebuilt
 * whenever the appearance changes.
 */
#include "ui/workbench/sheet_header.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QShortcut>

#include "model/text/ui_text_content.h"
#include "ui/design/design_color.h"
#include "ui/design/design_font.h"
#include "ui/design/workbench_capsule_button.h"
#include "ui/workbench/console_widgets.h"

namespace orvane {

SheetHeader::SheetHeader(const QString& title, std::function<void()> close, QWidget* trailing,
                         platform::DesktopAppearance& appearance, QWidget* parent)
    : QWidget(parent), title_(title), appearance_(appearance) {
  setObjectName(QStringLiteral("orvane.sheetHeader"));
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(48, 22, 48, 12);
  row->setSpacing(12);
  titleLabel_ = new QLabel(this);
  titleLabel_->setObjectName(QStringLiteral("orvane.sheetHeader.title"));
  titleLabel_->setTextFormat(Qt::RichText);
  QFont font = FontToken{26, QFont::DemiBold}.font();
  font.setLetterSpacing(QFont::AbsoluteSpacing, -0.8);
  titleLabel_->setFont(font);
  // Gives assistive tools the bare title instead of the label's markup.
  titleLabel_->setAccessibleName(title);
  row->addWidget(titleLabel_);
  row->addStretch(1);
  // The header takes ownership of the trailing control; null leaves it out.
  if (trailing) {
    trailing->setParent(this);
    row->addWidget(trailing);
  }
  auto* done = new WorkbenchCapsuleButton(UIText::closeLibrary(), true, DesignColor::accent,
                                          appearance_, this);
  done->setObjectName(QStringLiteral("orvane.sheetHeader.done"));
  connect(done, &QAbstractButton::clicked, this, [close] {
    if (close) close();
  });
  row->addWidget(done);
  // Escape anywhere in the page (the header's parent) is the cancel action.
  auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), parent ? parent : this);
  escape->setContext(Qt::WidgetWithChildrenShortcut);
  connect(escape, &QShortcut::activated, this, [close] {
    if (close) close();
  });
  connect(&appearance_, &platform::DesktopAppearance::changed, this, &SheetHeader::applyColors);
  applyColors();
}

// The title is escaped first, so that a name like Q&A or one with angle brackets shows as typed
// and can't break the span.
QString SheetHeader::titleMarkup(const QString& title, const QString& accentColorName) {
  return title.toHtmlEscaped() +
         QStringLiteral("<span style=\"color:%1\">.</span>").arg(accentColorName);
}

// Recolouring the label isn't enough: the full stop's colour sits inside the text, which must be
// composed again.
void SheetHeader::applyColors() {
  const ColorScheme scheme = colorSchemeOf(appearance_);
  setTextColor(*titleLabel_, DesignColor::textPrimary, scheme);
  titleLabel_->setText(titleMarkup(title_, DesignColor::accent.resolve(scheme).name()));
}

}  // namespace orvane
