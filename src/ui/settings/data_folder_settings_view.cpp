/*
 * Builds the data folder block once, in the constructor, and afterwards only updates the widgets
 * it kept pointers to. A click calls a model method, the model's change signals run render(), and
 * render() copies the model into texts, visibility and enabled flags. The lock is the view's own
 * input, and setLocked() sends it down the same path. Colours are kept apart in applyColors(),
 * which render() runs last and which also follows the appearance's change signal. Showing the
 * widget asks the model to refresh.
 */
#include "ui/settings/data_folder_settings_view.h"

#include "model/text/ui_text_library.h"

#include <QDir>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPixmap>
#include <QProgressBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "model/text/settings_text.h"
#include "model/text/ui_text_company.h"
#include "model/text/ui_text_data_folder.h"
#include "model/text/ui_text_settings.h"
#include "ui/design/design_color.h"
#include "ui/design/design_font.h"
#include "ui/design/design_icons.h"
#include "ui/design/settings_group.h"
#include "ui/design/settings_rows.h"
#include "ui/design/workbench_capsule_button.h"
#include "ui/settings/data_folder_model.h"
#include "ui/settings/path_label.h"

namespace orvane {

namespace {

constexpr FontToken kKindFont{13, QFont::DemiBold};
constexpr FontToken kSmallFont{12, QFont::Normal};
constexpr FontToken kItemTitleFont{13, QFont::Medium};
constexpr FontToken kItemDetailFont{11, QFont::Normal};
constexpr FontToken kItemPathFont{11.5, QFont::Normal};
constexpr int kItemTitleWidth = 210;

QFont monospaced(const FontToken& token) { return WorkbenchMonoLabel::monospacedFont(token); }

// Sets both text roles, so the colour holds whether a label draws with WindowText or with Text.
// The palette is copied, changed and set back, which leaves its other roles as they were.
void paint(QLabel* label, const ColorToken& token, ColorScheme scheme) {
  QPalette palette = label->palette();
  palette.setColor(QPalette::WindowText, token.resolve(scheme));
  palette.setColor(QPalette::Text, token.resolve(scheme));
  label->setPalette(palette);
}

QLabel* makeLabel(const QString& text, const QFont& font, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setFont(font);
  return label;
}

}  // namespace

QString dataFolderDisplayPath(const QString& path, const QString& home) {
  // An empty home would make the prefix below a bare "/", and "/srv/data" would come out as
  // "~/srv/data". A home of "/" would turn the path "/" itself into "~".
  if (home.isEmpty() || home == QStringLiteral("/")) return path;
  // Trailing slashes are trimmed so that the comparisons below add exactly one of their own. The
  // size test keeps at least one character.
  QString root = home;
  while (root.size() > 1 && root.endsWith(QLatin1Char('/'))) root.chop(1);
  if (path == root) return QStringLiteral("~");
  if (path.startsWith(root + QLatin1Char('/'))) {
    // mid() starts at the slash after the root: "/home/al/x" with the 8-character root "/home/al"
    // leaves "/x", shown as "~/x".
    return QStringLiteral("~") + path.mid(root.size());
  }
  return path;
}

// Builds the rows from top to bottom, then connects the signals, and only then calls render(). The
// order matters: the widget pointers have no value until they are assigned here, and render() and
// applyColors() use nearly all of them.
DataFolderSettingsView::DataFolderSettingsView(DataFolderModel& model,
                                               platform::DesktopAppearance& appearance,
                                               bool isLocked, QString home, QWidget* parent)
    : QWidget(parent),
      model_(model),
      appearance_(appearance),
      isLocked_(isLocked),
      home_(std::move(home)) {
  setObjectName(QStringLiteral("orvane.settings.dataFolder"));
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  auto* group = new SettingsGroup(UIText::dataFolderTitle(), appearance_, this);
  outer->addWidget(group);

  // 1. The lock notice, as the sound section gives it.
  notice_ = new SettingsNoticeRow(SettingsText::stopCaptureFirst(), QStringLiteral("pause.circle"),
                                  appearance_, group);
  notice_->setObjectName(QStringLiteral("orvane.settings.dataFolder.lockNotice"));
  group->addRow(notice_);

  // 2. The current location.
  auto* location = new QWidget(group);
  {
    auto* column = new QVBoxLayout(location);
    column->setContentsMargins(0, 12, 0, 12);
    column->setSpacing(6);
    auto* kindRow = new QHBoxLayout;
    kindRow->setSpacing(8);
    // The labels whose text depends on the model start empty; render() fills them before the
    // constructor returns.
    kind_ = makeLabel(QString(), kKindFont.font(), location);
    kind_->setObjectName(QStringLiteral("orvane.settings.dataFolder.kind"));
    kindDetail_ = makeLabel(QString(), kSmallFont.font(), location);
    kindRow->addWidget(kind_);
    kindRow->addWidget(kindDetail_);
    kindRow->addStretch(1);
    column->addLayout(kindRow);
    path_ = new PathLabel(location);
    path_->setFont(monospaced(kSmallFont));
    path_->setObjectName(QStringLiteral("orvane.settings.dataFolder.path"));
    column->addWidget(path_);
  }
  group->addRow(location);

  // 3. The buttons.
  auto* buttons = new QWidget(group);
  {
    auto* row = new QHBoxLayout(buttons);
    row->setContentsMargins(0, 6, 0, 0);
    row->setSpacing(10);
    reveal_ = new WorkbenchCapsuleButton(UIText::showInFinder(), false, DesignColor::accent,
                                         appearance_, buttons);
    reveal_->setObjectName(QStringLiteral("orvane.settings.dataFolder.reveal"));
    change_ = new WorkbenchCapsuleButton(UIText::dataFolderChangeLocation(), false,
                                         DesignColor::accent, appearance_, buttons);
    change_->setObjectName(QStringLiteral("orvane.settings.dataFolder.change"));
    reset_ = new WorkbenchCapsuleButton(UIText::dataFolderRestoreDefault(), false,
                                        DesignColor::accent, appearance_, buttons);
    reset_->setObjectName(QStringLiteral("orvane.settings.dataFolder.reset"));
    progress_ = new QProgressBar(buttons);
    progress_->setObjectName(QStringLiteral("orvane.settings.dataFolder.progress"));
    // A range of 0 to 0 makes QProgressBar show its busy state. The view knows from isWorking()
    // only that a move runs, not how far it has come.
    progress_->setRange(0, 0);
    progress_->setTextVisible(false);
    progress_->setFixedSize(48, 6);
    row->addWidget(reveal_);
    row->addWidget(change_);
    row->addWidget(reset_);
    row->addWidget(progress_);
    row->addStretch(1);
  }
  group->addRow(buttons);

  // 4. The message with the relaunch.
  messageRow_ = new QWidget(group);
  {
    auto* row = new QHBoxLayout(messageRow_);
    row->setContentsMargins(0, 10, 0, 0);
    row->setSpacing(10);
    message_ = makeLabel(QString(), kSmallFont.font(), messageRow_);
    message_->setObjectName(QStringLiteral("orvane.settings.dataFolder.message"));
    message_->setWordWrap(true);
    message_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    restart_ = new WorkbenchCapsuleButton(UIText::dataFolderRestartNow(), true, DesignColor::accent,
                                          appearance_, messageRow_);
    restart_->setObjectName(QStringLiteral("orvane.settings.dataFolder.restart"));
    copyPath_ = new WorkbenchCapsuleButton(UIText::libraryCopyPath(), false, DesignColor::accent,
                                           appearance_, messageRow_);
    copyPath_->setObjectName(QStringLiteral("orvane.settings.dataFolder.copyPath"));
    // The copied wording stays on the button after the click. render() puts the first wording back
    // when the button goes from hidden to shown.
    connect(copyPath_, &QAbstractButton::clicked, this, [this] {
      model_.copyPath();
      copyPath_->setText(UIText::libraryCopied());
    });
    row->addWidget(message_, 1, Qt::AlignTop);
    row->addWidget(copyPath_, 0, Qt::AlignTop);
    row->addWidget(restart_, 0, Qt::AlignTop);
  }
  group->addRow(messageRow_);

  // 5. Where each kind of data lives.
  auto* detailsBlock = new QWidget(group);
  {
    auto* column = new QVBoxLayout(detailsBlock);
    column->setContentsMargins(0, 12, 0, 0);
    column->setSpacing(0);
    details_ = new QToolButton(detailsBlock);
    details_->setObjectName(QStringLiteral("orvane.settings.dataLocations"));
    details_->setText(UIText::dataLocationTitleText());
    details_->setArrowType(Qt::RightArrow);
    details_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    details_->setAutoRaise(true);
    details_->setFont(FontToken{13, QFont::Medium}.font());
    column->addWidget(details_, 0, Qt::AlignLeft);

    detailsContent_ = new QWidget(detailsBlock);
    detailsContent_->setObjectName(QStringLiteral("orvane.settings.dataLocations.content"));
    auto* rows = new QVBoxLayout(detailsContent_);
    rows->setContentsMargins(0, 4, 0, 0);
    rows->setSpacing(0);
    // The item's id is the key in all three maps, through which render(), applyColors() and the
    // lookups find the row's widgets again. Ids must be unique: with a duplicate, only the last
    // row would be kept up to date.
    for (const DataLayout::Item& item : DataLayout::items()) {
      auto* line = new QWidget(detailsContent_);
      auto* row = new QHBoxLayout(line);
      row->setContentsMargins(0, 5, 0, 5);
      row->setSpacing(12);
      auto* names = new QWidget(line);
      // The same fixed width in each row makes the paths start at one common left edge.
      names->setFixedWidth(kItemTitleWidth);
      auto* nameColumn = new QVBoxLayout(names);
      nameColumn->setContentsMargins(0, 0, 0, 0);
      nameColumn->setSpacing(2);
      auto* title = makeLabel(item.title, kItemTitleFont.font(), names);
      title->setWordWrap(true);
      auto* detail = makeLabel(item.detail, kItemDetailFont.font(), names);
      detail->setWordWrap(true);
      nameColumn->addWidget(title);
      nameColumn->addWidget(detail);
      row->addWidget(names, 0, Qt::AlignTop);
      auto* path = new PathLabel(line);
      path->setFont(monospaced(kItemPathFont));
      path->setObjectName(QStringLiteral("orvane.settings.dataLocations.path.") + item.id());
      row->addWidget(path, 1, Qt::AlignTop);
      auto* button = new QToolButton(line);
      button->setObjectName(QStringLiteral("orvane.settings.dataLocations.reveal.") + item.id());
      button->setAutoRaise(true);
      button->setIconSize(QSize(18, 18));
      button->setToolTip(UIText::showInFinder());
      button->setAccessibleName(UIText::showInFinder() + item.title);
      // The lambda holds its own copy of the item, so a later click does not depend on the list or
      // the loop variable. There is no lock test, because showing a folder stays allowed while
      // moving it is not.
      connect(button, &QToolButton::clicked, this, [this, item] { model_.reveal(item); });
      row->addWidget(button, 0, Qt::AlignTop);
      rows->addWidget(line);
      itemPaths_[item.id()] = path;
      itemButtons_[item.id()] = button;
      itemTexts_[item.id()] = {title, detail};
    }
    note_ = makeLabel(UIText::dataFolderNote(), kItemDetailFont.font(), detailsContent_);
    note_->setObjectName(QStringLiteral("orvane.settings.dataLocations.note"));
    note_->setWordWrap(true);
    rows->addWidget(note_);
    detailsContent_->setVisible(false);
    column->addWidget(detailsContent_);
  }
  group->addRow(detailsBlock);
  outer->addStretch(1);

  connect(details_, &QToolButton::clicked, this, [this] {
    // isHidden() reads the content's own flag. isVisible() would also be false for opened content
    // while the page itself is off screen, and the toggle would then go the wrong way.
    const bool open = detailsContent_->isHidden();
    details_->setArrowType(open ? Qt::DownArrow : Qt::RightArrow);
    detailsContent_->setVisible(open);
  });
  connect(reveal_, &QAbstractButton::clicked, this, [this] { model_.revealDataFolder(); });
  // The lock is tested at the click as well as in the enabled state that render() sets. window()
  // is looked up at click time, since the view may have been put into another window after
  // construction.
  connect(change_, &QAbstractButton::clicked, this, [this] {
    if (!isLocked_) model_.chooseFolder(window());
  });
  // The empty optional asks for the default location, so the click counts only while a custom
  // folder is in use.
  connect(reset_, &QAbstractButton::clicked, this, [this] {
    if (!isLocked_ && model_.isCustom()) model_.moveData(std::nullopt);
  });
  connect(restart_, &QAbstractButton::clicked, this, [this] { model_.relaunch(); });
  // Any of these signals leads to the same full render(), so no handler has to know which value
  // changed. The list compiles only as long as the signals share one signature.
  for (auto signal : {&DataFolderModel::layoutChanged, &DataFolderModel::isCustomChanged,
                      &DataFolderModel::isWorkingChanged, &DataFolderModel::messageChanged,
                      &DataFolderModel::failedChanged, &DataFolderModel::needsRestartChanged}) {
    connect(&model_, signal, this, &DataFolderSettingsView::render);
  }
  connect(&appearance_, &platform::DesktopAppearance::changed, this,
          &DataFolderSettingsView::applyColors);
  render();
  applyColors();
}

// An unchanged value returns before render(), so callers may pass the current state as often as
// they like.
void DataFolderSettingsView::setLocked(bool locked) {
  if (isLocked_ == locked) return;
  isLocked_ = locked;
  render();
}

QAbstractButton& DataFolderSettingsView::revealButton() const { return *reveal_; }
QAbstractButton& DataFolderSettingsView::changeButton() const { return *change_; }
QAbstractButton& DataFolderSettingsView::resetButton() const { return *reset_; }
QAbstractButton& DataFolderSettingsView::restartButton() const { return *restart_; }

// An unknown id gives an empty string here and a null pointer in itemRevealButton(). find() adds
// no entry to the map for it.
QString DataFolderSettingsView::itemPathText(const QString& itemId) const {
  const auto found = itemPaths_.find(itemId);
  return found == itemPaths_.end() ? QString() : found->second->path();
}

QAbstractButton* DataFolderSettingsView::itemRevealButton(const QString& itemId) const {
  const auto found = itemButtons_.find(itemId);
  return found == itemButtons_.end() ? nullptr : found->second;
}

// Runs on each show, not once at construction, so a page that was hidden for a while asks the
// model again. Change signals that follow lead back to render().
void DataFolderSettingsView::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  model_.refresh();
}

// Writes the widgets from the model's present values and does not care which one changed, so it
// may run at any time and repeatedly. The copy button's label is the exception, as it also depends
// on whether the button was hidden before.
void DataFolderSettingsView::render() {
  notice_->setVisible(isLocked_);
  kind_->setText(model_.isCustom() ? UIText::dataFolderCustomLocation()
                                   : UIText::dataFolderDefaultLocation());
  kindDetail_->setText(model_.isCustom() ? UIText::dataFolderCustomDetail()
                                         : UIText::dataFolderDefaultDetail());
  path_->setPath(model_.layout().supportRoot);
  // The lock and a running move each block both buttons, and the reset also needs a custom folder.
  // The reveal buttons are left alone and so stay enabled.
  change_->setEnabled(!isLocked_ && !model_.isWorking());
  reset_->setEnabled(!isLocked_ && !model_.isWorking() && model_.isCustom());
  progress_->setVisible(model_.isWorking());
  // Hiding the whole row also takes the copy and restart buttons off the page, whatever their own
  // flags say.
  messageRow_->setVisible(model_.message().has_value());
  message_->setText(model_.message().value_or(QString()));
  // Must come before the setVisible() below, since it reads the old hidden flag to notice that the
  // button is about to appear. If the button is already showing, a render() in between leaves the
  // copied wording in place.
  if (copyPath_->isHidden() && model_.copyablePath()) copyPath_->setText(UIText::libraryCopyPath());
  copyPath_->setVisible(model_.copyablePath().has_value());
  // A failure hides the restart even when needsRestart() is still true, so the error text does not
  // stand beside an offer to relaunch.
  restart_->setVisible(model_.needsRestart() && !model_.failed());
  for (const DataLayout::Item& item : DataLayout::items()) {
    // operator[] relies on the constructor having filled the map from the same items. An id
    // missing there would insert a null pointer, which this line would follow.
    itemPaths_[item.id()]->setPath(dataFolderDisplayPath(item.path(model_.layout()), home_));
  }
  // The message colour depends on failed(), so new content needs the colours set again too.
  applyColors();
}

void DataFolderSettingsView::applyColors() {
  const ColorScheme scheme = colorSchemeOf(appearance_);
  paint(kind_, DesignColor::textPrimary, scheme);
  paint(kindDetail_, DesignColor::textSecondary, scheme);
  paint(path_, DesignColor::textPrimary, scheme);
  paint(message_, model_.failed() ? DesignColor::danger : DesignColor::textSecondary, scheme);
  paint(note_, DesignColor::textTertiary, scheme);
  {
    // The toggle is a QToolButton, whose text colour comes from ButtonText, a role that paint()
    // does not set.
    QPalette palette = details_->palette();
    palette.setColor(QPalette::ButtonText, DesignColor::textPrimary.resolve(scheme));
    details_->setPalette(palette);
  }
  // The colour is baked into the image, so a change of scheme needs a new one. It is drawn at 36 x
  // 36 for an icon size of 18 x 18, two pixels per unit each way, and all rows share it.
  const QIcon revealIcon(QPixmap::fromImage(
      DesignIcons::render(QStringLiteral("magnifyingglass.circle"), QSize(36, 36),
                          DesignColor::textSecondary.resolve(scheme))));
  for (auto& [id, button] : itemButtons_) static_cast<QToolButton*>(button)->setIcon(revealIcon);
  for (auto& [id, path] : itemPaths_) paint(path, DesignColor::textSecondary, scheme);
  for (auto& [id, texts] : itemTexts_) {
    paint(texts.first, DesignColor::textPrimary, scheme);
    paint(texts.second, DesignColor::textTertiary, scheme);
  }
}

}  // namespace orvane
