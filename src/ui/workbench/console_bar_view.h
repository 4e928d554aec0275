#pragma once

#include <QAbstractButton>
#include <QPointer>
#include <QWidget>
#include <functional>

#include "foundation/scheduler.h"
#include "platform/desktop/desktop_appearance.h"
#include "ui/design/design_buttons.h"
#include "ui/workbench/capture_console_rules.h"

class QFrame;
class QMenu;
class QSlider;
class QLabel;

namespace orvane {

class ChipButton;
class ConsoleDivider;
class LockedConsoleSummary;
class SegmentPicker;
class SymbolButton;
class SymbolLabel;
class TranslationSessionStore;

// The start/stop capsule of the console: a leading mark (a progress ring while starting), the
// title and, while running, the live level meter.
class StartStopButton : public QAbstractButton {
  Q_OBJECT

 public:
  StartStopButton(TranslationSessionStore& session, Scheduler& scheduler,
                  platform::DesktopAppearance& appearance, QWidget* parent = nullptr);

  const console_rules::StartStopLook& look() const { return look_; }
  void setLook(const console_rules::StartStopLook& look);
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return sizeHint(); }

  static constexpr double kWaveformWidth = 40;
  static constexpr double kWaveformHeight = 14;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  TranslationSessionStore& session_;
  Scheduler& scheduler_;
  platform::DesktopAppearance& appearance_;
  console_rules::StartStopLook look_;
};

// The capture console along the foot of the captions page: start, cancel, pause, resume and stop,
// and the settings of the next session, locked while a session runs or starts. Every write tests
// the lock again at the moment it lands. With `isCompact` the language, output and voice groups
// live in the "More Controls" menu.
class ConsoleBarView : public QWidget {
  Q_OBJECT

 public:
  static constexpr double kMaxWidth = 1120;

  struct Options {
    TranslationSessionStore& session;
    Scheduler& scheduler;
    platform::DesktopAppearance& appearance;
    bool isCompact = false;
    // The prepare page's start, so that the console's start lands where that one does; empty
    // starts the store alone.
    std::function<void()> startSession = nullptr;
  };

  explicit ConsoleBarView(Options options, QWidget* parent = nullptr);
  ~ConsoleBarView() override;

  bool isCompact() const { return isCompact_; }
  void setCompact(bool compact);
  bool isConsoleLocked() const;
  bool showsVolume() const { return showsVolume_; }
  void setShowsVolume(bool shows);

  // Runs `write` unless the console is locked now; whether it ran.
  bool writeUnlessLocked(const std::function<void()>& write) const;

  StartStopButton& startStopButton() const { return *startStop_; }
  QAbstractButton& pauseButton() const;
  // The menus as they are filled at their opening.
  void fillLanguageMenu(QMenu& menu) const;
  void fillMoreControlsMenu(QMenu& menu);
  void fillDeviceMenu(QMenu& menu) const;
  QSlider* volumeSlider() const { return volumeSlider_; }

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void refresh();
  void refreshVolume();
  void pressStartStop();
  void pressPause();
  void chooseAudioInput(int index);
  void chooseOutputMode(int index);
  void swap();
  void flipVoice();
  void openVolume();

  TranslationSessionStore& session_;
  std::function<void()> startSession_;
  Scheduler& scheduler_;
  platform::DesktopAppearance& appearance_;
  bool isCompact_;
  bool showsVolume_ = false;

  StartStopButton* startStop_ = nullptr;
  IconButton* pause_ = nullptr;
  QWidget* lock_ = nullptr;
  SegmentPicker* audioInput_ = nullptr;
  LockedConsoleSummary* audioInputSummary_ = nullptr;
  SymbolButton* device_ = nullptr;
  LockedConsoleSummary* deviceSummary_ = nullptr;
  SymbolButton* more_ = nullptr;
  ConsoleDivider* settingsDivider_ = nullptr;
  QWidget* languageGroup_ = nullptr;
  ChipButton* languageMenu_ = nullptr;
  IconButton* swap_ = nullptr;
  LockedConsoleSummary* languageSummary_ = nullptr;
  QWidget* outputGroup_ = nullptr;
  ChipButton* original_ = nullptr;
  LockedConsoleSummary* outputSummary_ = nullptr;
  SegmentPicker* outputMode_ = nullptr;
  QWidget* voiceGroup_ = nullptr;
  IconButton* voice_ = nullptr;
  SymbolButton* volume_ = nullptr;
  LockedConsoleSummary* voiceSummary_ = nullptr;
  QFrame* volumePopover_ = nullptr;
  QSlider* volumeSlider_ = nullptr;
  QLabel* volumePercent_ = nullptr;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace orvane
