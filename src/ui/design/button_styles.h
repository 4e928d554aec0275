#pragma once

#include <QPainter>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include "ui/design/design_color.h"

namespace orvane {

enum class ButtonStyle { press, pill, icon };
enum class PillButtonKind { start, stop, paused };

// How a pressed button looks: Reduce Motion drops the scale, never the dimming.
struct PressedLook {
  double scale = 1;
  double opacity = 1;

  friend bool operator==(const PressedLook&, const PressedLook&) = default;
};
PressedLook pressedLook(ButtonStyle style, bool isPressed, bool reduceMotion);
// Between the resting look (0) and the pressed one (1).
PressedLook blendPressedLook(const PressedLook& pressed, double amount);

struct PillColors {
  ColorToken label;
  ColorToken fill;
  ColorToken outline;
};
PillColors pillColors(PillButtonKind kind);

inline constexpr double kPillPadding = 16;
inline constexpr QSizeF kPillMinimum{132, 44};
inline constexpr QSizeF kIconButtonSize{36, 36};
inline constexpr double kChipHorizontalPadding = 8;
inline constexpr double kChipVerticalPadding = 4;
inline constexpr double kChipIconSpacing = 4;

// A pill holds its label with 16 pt on each side and is never smaller than 132 x 44.
QSizeF pillButtonSize(const QSizeF& label);
// A chip: its label (with the symbol's square before it) padded 8 and 4.
QSizeF chipSize(const QSizeF& text, bool hasSymbol);

// Paints each style into `rect` (its resting frame), scaled about the centre by `look`.
void paintPillButton(QPainter& painter, const QRectF& rect, PillButtonKind kind,
                     const QString& label, const PressedLook& look, ColorScheme scheme);
void paintIconButton(QPainter& painter, const QRectF& rect, const QString& symbolName,
                     bool isPressed, const PressedLook& look, ColorScheme scheme);
// The label is cut to one line with an ellipsis when `rect` is narrower than the chip.
void paintChip(QPainter& painter, const QRectF& rect, const QString& text,
               const QString& symbolName, const ColorToken& tint, ColorScheme scheme);

}  // namespace orvane
