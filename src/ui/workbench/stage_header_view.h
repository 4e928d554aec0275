#pragma once

#include <QWidget>

#include "platform/desktop/desktop_appearance.h"
#include "ui/workbench/session_status_pill.h"

namespace orvane {

class ChipButton;
class SymbolLabel;
class TranslationSessionStore;

// The 52-pt row above the caption stage: the status pill, the language pair, the mode chip that
// opens the general settings, and the permission button when the status asks for one.
class StageHeaderView : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kHeight = 52;

  StageHeaderView(TranslationSessionStore& session, PermissionActionButton::HasPane hasPane,
                  platform::DesktopAppearance& appearance, QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void refresh();

  TranslationSessionStore& session_;
  platform::DesktopAppearance& appearance_;
  SymbolLabel* pair_ = nullptr;
  ChipButton* mode_ = nullptr;
};

}  // namespace orvane
