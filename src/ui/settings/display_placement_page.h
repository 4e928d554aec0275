#pragma once

#include <QAbstractButton>
#include <QWidget>
#include <functional>

#include "foundation/notification_center.h"
#include "model/answer_display_mode.h"
#include "platform/desktop/desktop_appearance.h"
#include "ui/design/design_color.h"

class QLabel;
class QPainter;

namespace orvane {

class UserDefaults;

namespace platform {
class ScreenList;
}

// The placement page's decisions: the form shown as chosen (the stored one, read again on every
// notice that the answer display changed) and the one recommended for this computer; choosing a
// form always runs the whole sequence: show it chosen, store it, move the answers there, tell
// the rest of the application.
class DisplayPlacementModel {
 public:
  struct Dependencies {
    UserDefaults& defaults;
    const platform::ScreenList& screens;
    // Shows the answers in the stored form.
    std::function<void()> showAnswerDisplay;
    NotificationCenter& notifications;
  };

  explicit DisplayPlacementModel(Dependencies dependencies);

  AnswerDisplayMode mode() const { return mode_; }
  // Notch when a screen has one (on Linux a simulated one), else the window; read when made.
  AnswerDisplayMode recommended() const { return recommended_; }
  void select(AnswerDisplayMode mode);
  // The stored form, after a notice from anywhere.
  void reread();

 private:
  Dependencies deps_;
  AnswerDisplayMode mode_;
  AnswerDisplayMode recommended_;
};

// A small drawing of a screen showing where a form puts the answers, in the accent colour when
// chosen; 112 × 72.
class PlacementGlyph : public QWidget {
  Q_OBJECT

 public:
  static constexpr QSize kSize{112, 72};

  PlacementGlyph(AnswerDisplayMode mode, bool selected, platform::DesktopAppearance& appearance,
                 QWidget* parent = nullptr);

  void setSelected(bool selected);
  // Draws the glyph into `rect` (112 × 72) in `scheme`.
  static void paint(QPainter& painter, const QRectF& rect, AnswerDisplayMode mode, bool selected,
                    ColorScheme scheme);

  QSize sizeHint() const override { return kSize; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  AnswerDisplayMode mode_;
  bool selected_;
  platform::DesktopAppearance& appearance_;
};

// One form as a clickable card: its glyph, its title and, when recommended, the badge.
class PlacementCard : public QAbstractButton {
  Q_OBJECT

 public:
  PlacementCard(AnswerDisplayMode mode, bool recommended, platform::DesktopAppearance& appearance,
                QWidget* parent = nullptr);

  AnswerDisplayMode mode() const { return mode_; }
  bool isRecommended() const { return recommended_; }
  void setSelected(bool selected);
  bool isSelected() const { return selected_; }

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  AnswerDisplayMode mode_;
  bool recommended_;
  bool selected_ = false;
  platform::DesktopAppearance& appearance_;
};

// The display section's page: the three forms as cards, the chosen form's description and the
// screen-sharing note, then the display settings block under them when one is handed in.
class DisplayPlacementPage : public QWidget {
  Q_OBJECT

 public:
  DisplayPlacementPage(DisplayPlacementModel::Dependencies dependencies,
                       platform::DesktopAppearance& appearance,
                       std::function<QWidget*(QWidget* parent)> displaySettings = nullptr,
                       QWidget* parent = nullptr);

  const DisplayPlacementModel& model() const { return model_; }
  PlacementCard* card(AnswerDisplayMode mode) const;
  QLabel& descriptionLabel() const { return *description_; }

 private:
  void render();

  DisplayPlacementModel model_;
  QList<PlacementCard*> cards_;
  QLabel* description_ = nullptr;
  ObserverToken observer_;
};

}  // namespace orvane
