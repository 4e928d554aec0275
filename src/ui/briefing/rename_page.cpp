#include "ui/briefing/rename_page.h"

#include <QKeyEvent>
#include <QVBoxLayout>

#include "briefing/briefing_store.h"
#include "model/text/ui_text_briefing_pages.h"
#include "platform/desktop/desktop_appearance.h"
#include "ui/briefing/briefing_page_kit.h"

namespace orvane {

namespace {

// Return in the field saves nothing and goes nowhere else.
class SwallowReturn : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride) {
      const int key = static_cast<QKeyEvent*>(event)->key();
      if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        event->accept();
        return event->type() == QEvent::KeyPress;
      }
    }
    return QObject::eventFilter(watched, event);
  }
};

}  // namespace

bool RenamePageModel::canSave(const QString& name) {
  for (const QChar c : name) {
    if (c != u'\t' && c.category() != QChar::Separator_Space) return true;
  }
  return false;
}

void RenamePageModel::save(const BriefingRecord& record, const QString& name, BriefingStore& store,
                           const std::function<void()>& close) {
  store.rename(record.id, name);
  if (close) close();
}

RenamePage::RenamePage(const BriefingRecord& record, BriefingStore& store,
                       std::function<void()> close, const platform::DesktopAppearance& appearance,
                       QWidget* parent)
    : BriefingRecordPage(parent), appearance_(appearance) {
  record_ = record;
  setObjectName(QStringLiteral("orvane.briefing.renamePage"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(14);
  header_ = new BriefingPageHeader(UIText::renameRecordTitle(), close, appearance, this);
  column->addWidget(header_);

  auto* explanation =
      new BriefingPageLabel(UIText::renameRecordExplanation(), BriefingPageFont::explanation,
                            DesignColor::textSecondary, appearance, this);
  explanation->setWordWrap(true);
  explanation->setContentsMargins(24, 0, 24, 0);
  column->addWidget(explanation);

  field_ = new QLineEdit(this);
  field_->setObjectName(QStringLiteral("orvane.briefingPage.nameField"));
  field_->setPlaceholderText(UIText::renameRecordPlaceholder());
  field_->setFont(BriefingPageFont::explanation.font());
  field_->setText(record_.company);
  field_->installEventFilter(new SwallowReturn(field_));
  auto* fieldRow = new QVBoxLayout();
  fieldRow->setContentsMargins(24, 0, 24, 0);
  fieldRow->addWidget(field_);
  column->addLayout(fieldRow);
  column->addStretch(1);

  cancel_ = new BriefingPageButton(UIText::briefingPageCancel(), DesignColor::textSecondary, false,
                                   appearance);
  cancel_->setObjectName(QStringLiteral("orvane.briefingPage.cancel"));
  save_ = new BriefingPageButton(UIText::renameRecordSave(), DesignColor::accent, true, appearance);
  save_->setObjectName(QStringLiteral("orvane.briefingPage.save"));
  column->addWidget(briefingPageButtonRow({cancel_, save_}, this));

  const auto follow = [this] { save_->setEnabled(RenamePageModel::canSave(field_->text())); };
  connect(field_, &QLineEdit::textChanged, this, follow);
  follow();
  connect(cancel_, &QAbstractButton::clicked, this, [close] {
    if (close) close();
  });
  connect(save_, &QAbstractButton::clicked, this,
          [this, &store, close] { RenamePageModel::save(record_, field_->text(), store, close); });
  connect(&appearance_, &platform::DesktopAppearance::changed, this, [this] { applyColors(); });
  applyColors();
}

void RenamePage::applyColors() {
  const ColorScheme scheme = colorSchemeOf(appearance_);
  QPalette colors = field_->palette();
  colors.setColor(QPalette::Base, DesignColor::surface.resolve(scheme));
  colors.setColor(QPalette::Text, DesignColor::textPrimary.resolve(scheme));
  colors.setColor(QPalette::PlaceholderText, DesignColor::textTertiary.resolve(scheme));
  colors.setColor(QPalette::Highlight, DesignColor::accent.resolve(scheme));
  colors.setColor(QPalette::HighlightedText, DesignColor::onAccent.resolve(scheme));
  colors.setColor(QPalette::Window, DesignColor::canvas.resolve(scheme));
  colors.setColor(QPalette::Mid, DesignColor::fieldBorder.resolve(scheme));
  field_->setPalette(colors);
}

}  // namespace orvane
