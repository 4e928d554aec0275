/*
 * Holds the rules for the prompter's layout in its three display forms: default values, allowed
 * ranges, the order and switching of modules, and the JSON form. A stored layout is read by
 * fromJson, which checks types but not ranges; normalized then brings it within the bounds of a
 * display form and completes its module list. The list order is the display order, and the methods
 * that show, switch or move modules work on that one list. The transcript height is computed from
 * the same fields.
 */
#include "model/prompter_layout.h"

#include <QJsonArray>
#include <QJsonObject>
#include <algorithm>
#include <array>
#include <climits>
#include <cmath>

#include "foundation/raw_values.h"

namespace orvane {

namespace {

// These strings are written to stored layouts. Renaming one makes fromJson reject older layouts
// that contain it.
constexpr auto kRawValues = std::to_array<RawValue<PrompterModule>>({
    {PrompterModule::status, u"status"},
    {PrompterModule::transcript, u"transcript"},
    {PrompterModule::answer, u"answer"},
    {PrompterModule::bankPager, u"bankPager"},
    {PrompterModule::tabs, u"tabs"},
    {PrompterModule::rescue, u"rescue"},
});

}  // namespace

QString toRaw(PrompterModule module) { return rawValueOf(kRawValues, module); }

std::optional<PrompterModule> prompterModuleFromRaw(const QString& raw) {
  return valueOfRaw(kRawValues, raw);
}

bool isPrompterModuleAvailable(PrompterModule module, AnswerDisplayMode mode) {
  if (module == PrompterModule::transcript || module == PrompterModule::answer) return true;
  return mode != AnswerDisplayMode::captionBar;
}

PrompterLayoutBounds PrompterLayoutBounds::of(AnswerDisplayMode mode) {
  switch (mode) {
    case AnswerDisplayMode::notch:
      return {.minWidth = 560, .maxWidth = 760, .minHeight = 180, .maxHeight = 520};
    case AnswerDisplayMode::window:
      return {.minWidth = 320, .maxWidth = 1600, .minHeight = 200, .maxHeight = 1400};
    case AnswerDisplayMode::captionBar:
      return {.minWidth = 360, .maxWidth = 2400, .minHeight = 90, .maxHeight = 800};
  }
  // Reached when the mode holds a value outside the three enumerators; the window's ranges then
  // apply.
  return of(AnswerDisplayMode::window);
}

namespace {

// Size of the array that normalized indexes by the module's numeric value. It must grow with the
// enumeration, or that index would run past the end.
constexpr size_t kPrompterModuleCount = 6;

// Decides the state of a module that a layout does not list yet. The optional ones start switched
// off, so completing an older layout does not make them appear.
bool enabledWhenAdded(PrompterModule module) {
  return module == PrompterModule::status || module == PrompterModule::transcript ||
         module == PrompterModule::answer;
}

QList<PrompterModuleSetting> defaultModules(bool withStatus) {
  QList<PrompterModuleSetting> modules;
  for (PrompterModule module : allPrompterModules()) {
    const bool on = module == PrompterModule::status ? withStatus : enabledWhenAdded(module);
    modules.append({module, on});
  }
  return modules;
}

// Non-finite values take `fallback` before clamping.
double bounded(double value, double fallback, double low, double high) {
  // The finite test has to come first, since clamping NaN gives NaN. For the notch width, infinity
  // becomes the default 704, while 5000 becomes the upper limit 760.
  return std::clamp(std::isfinite(value) ? value : fallback, low, high);
}

}  // namespace

PrompterLayout PrompterLayout::defaults(AnswerDisplayMode mode) {
  PrompterLayout layout;
  switch (mode) {
    case AnswerDisplayMode::notch:
      layout.modules = defaultModules(true);
      layout.answerFontSize = 21;
      layout.transcriptLines = 2;
      layout.width = 704;
      layout.height = 340;
      layout.opacity = 1;
      layout.autoFit = true;
      break;
    case AnswerDisplayMode::window:
      layout.modules = defaultModules(true);
      layout.answerFontSize = 22;
      layout.transcriptLines = 5;
      layout.width = 640;
      layout.height = 560;
      layout.opacity = 1;
      layout.autoFit = false;
      break;
    case AnswerDisplayMode::captionBar:
      layout.modules = defaultModules(false);
      layout.answerFontSize = 22;
      layout.transcriptLines = 3;
      layout.width = 900;
      layout.height = 220;
      layout.opacity = 0.85;
      layout.autoFit = false;
      break;
  }
  layout.maxHeightPercent = 60;
  return layout;
}

// Works on a copy and leaves this layout unchanged. The stored module order is kept, and missing
// modules follow at the end in the order of allPrompterModules.
PrompterLayout PrompterLayout::normalized(AnswerDisplayMode mode) const {
  const PrompterLayout fallback = defaults(mode);
  const PrompterLayoutBounds bounds = PrompterLayoutBounds::of(mode);
  using B = PrompterLayoutBounds;

  PrompterLayout result;
  std::array<bool, kPrompterModuleCount> seen{};
  for (const PrompterModuleSetting& setting : modules) {
    bool& found = seen[static_cast<size_t>(setting.module)];
    // The first setting of a repeated module wins, the same one that isEnabled and setModule would
    // find.
    if (found) continue;
    found = true;
    result.modules.append(setting);
  }
  for (PrompterModule module : allPrompterModules()) {
    if (!seen[static_cast<size_t>(module)]) {
      result.modules.append({module, enabledWhenAdded(module)});
    }
  }

  result.answerFontSize =
      bounded(answerFontSize, fallback.answerFontSize, B::minFontSize, B::maxFontSize);
  result.transcriptLines =
      std::clamp(transcriptLines, B::minTranscriptLines, B::maxTranscriptLines);
  result.width = bounded(width, fallback.width, bounds.minWidth, bounds.maxWidth);
  result.height = bounded(height, fallback.height, bounds.minHeight, bounds.maxHeight);
  // Opacity falls back to fully opaque in every form, the caption bar's 0.85 notwithstanding.
  result.opacity = bounded(opacity, 1, B::minOpacity, B::maxOpacity);
  // Automatic fitting exists for the notch alone; in the other forms the flag is dropped.
  result.autoFit = mode == AnswerDisplayMode::notch && autoFit;
  result.maxHeightPercent =
      bounded(maxHeightPercent, 60, B::minMaxHeightPercent, B::maxMaxHeightPercent);
  return result;
}

bool PrompterLayout::isEnabled(PrompterModule module) const {
  for (const PrompterModuleSetting& setting : modules) {
    if (setting.module == module) return setting.isEnabled;
  }
  // A module that is not listed counts as switched off.
  return false;
}

// Changes the flag in place, so the order stays. A module that is not listed is not added.
void PrompterLayout::setModule(PrompterModule module, bool enabled) {
  for (PrompterModuleSetting& setting : modules) {
    if (setting.module == module) {
      setting.isEnabled = enabled;
      return;
    }
  }
}

QList<PrompterModule> PrompterLayout::enabledModules() const {
  QList<PrompterModule> result;
  for (const PrompterModuleSetting& setting : modules) {
    if (setting.isEnabled) result.append(setting.module);
  }
  return result;
}

// Filters at display time and leaves the stored flags alone, so a module hidden in the caption bar
// is back in the other forms. The condition repeats the rule of isPrompterModuleAvailable; the two
// must change together.
QList<PrompterModule> PrompterLayout::visibleModules(AnswerDisplayMode mode) const {
  QList<PrompterModule> result;
  for (PrompterModule module : enabledModules()) {
    if (mode != AnswerDisplayMode::captionBar || module == PrompterModule::transcript ||
        module == PrompterModule::answer) {
      result.append(module);
    }
  }
  return result;
}

// The target is a gap in the list as it was before the move. With modules A B C D E F, moving 0
// and 2 to offset 4 takes out A and C, leaves B D E F, and inserts at 4 - 2 = 2, which gives B D A
// C E F.
void PrompterLayout::moveModules(const QList<qsizetype>& fromOffsets, qsizetype toOffset) {
  QList<qsizetype> sources = fromOffsets;
  std::sort(sources.begin(), sources.end());
  // A repeated position would otherwise move its module twice and remove a neighbour as well.
  sources.erase(std::unique(sources.begin(), sources.end()), sources.end());
  // A position outside the list is the caller's mistake; leave the list as it is.
  for (qsizetype source : sources) {
    if (source < 0 || source >= modules.size()) return;
  }
  QList<PrompterModuleSetting> moving;
  qsizetype below = 0;
  for (qsizetype source : sources) {
    moving.append(modules[source]);
    if (source < toOffset) ++below;
  }
  // Removed from the back, so that the smaller positions still point at their modules.
  for (auto it = sources.crbegin(); it != sources.crend(); ++it) modules.removeAt(*it);
  // Each module taken from before the gap shifts it down by one. A target beyond either end is
  // pulled to that end.
  const qsizetype insertAt = std::clamp<qsizetype>(toOffset - below, 0, modules.size());
  for (qsizetype i = 0; i < moving.size(); ++i) modules.insert(insertAt + i, moving[i]);
}

// Takes the smaller of 60 percent of the space above 72 and the height of the wanted lines, but at
// least one row. Caption bar defaults: a row is 22 * 0.7 * 2.9 = 44.66, three rows are 133.98, the
// share is (220 - 72) * 0.6 = 88.8, so 88.8 is returned.
double PrompterLayout::transcriptHeight(double available, double reserved) const {
  const double rowHeight = std::max(answerFontSize * 0.7, 13.0) * 2.9;
  double space = height;
  if (autoFit) {
    const double percent = maxHeightPercent <= 30 ? 30 : std::min(maxHeightPercent, 95.0);
    space = available * percent / 100 - reserved;
  }
  // With less than 72 the share is zero, and the final maximum still grants one row, even if that
  // is more than the space left.
  const double area = space >= 72 ? (space - 72) * 0.6 : 0;
  return std::max(std::min(area, transcriptLines * rowHeight), rowHeight);
}

namespace {

std::optional<double> numberOf(const QJsonObject& object, const QString& key) {
  const auto value = json::requireDouble(object, key);
  if (!value) return std::nullopt;
  return *value;
}

}  // namespace

// Values are taken as stored: ranges, repeated modules and missing modules are left to normalized.
// One unreadable entry rejects the whole layout.
std::optional<PrompterLayout> PrompterLayout::fromJson(const QByteArray& bytes) {
  const auto object = json::parseObject(bytes);
  if (!object) return std::nullopt;
  PrompterLayout layout;

  const auto modules = json::requireArray(*object, QStringLiteral("modules"));
  if (!modules) return std::nullopt;
  for (const QJsonValue& entry : *modules) {
    if (!entry.isObject()) return std::nullopt;
    const QJsonObject setting = entry.toObject();
    const auto raw = json::requireString(setting, QStringLiteral("module"));
    const auto enabled = json::requireBool(setting, QStringLiteral("isEnabled"));
    if (!raw || !enabled) return std::nullopt;
    const auto module = prompterModuleFromRaw(*raw);
    // An unknown module name is not skipped; it makes the layout unreadable.
    if (!module) return std::nullopt;
    layout.modules.append({*module, *enabled});
  }

  const auto fontSize = numberOf(*object, QStringLiteral("answerFontSize"));
  const auto width = numberOf(*object, QStringLiteral("width"));
  const auto height = numberOf(*object, QStringLiteral("height"));
  const auto opacity = numberOf(*object, QStringLiteral("opacity"));
  const auto lines = json::integerOf(object->value(QStringLiteral("transcriptLines")));
  if (!fontSize || !width || !height || !opacity || !lines) return std::nullopt;
  layout.answerFontSize = *fontSize;
  layout.width = *width;
  layout.height = *height;
  layout.opacity = *opacity;
  // Any 64-bit count is a valid stored value; it only has to survive until normalisation.
  layout.transcriptLines = static_cast<int>(std::clamp<qint64>(*lines, INT_MIN, INT_MAX));

  // Optional keys: absent (or null) takes the default, any other type makes the value unreadable.
  const QJsonValue autoFit = object->value(QStringLiteral("autoFit"));
  if (autoFit.isUndefined() || autoFit.isNull()) {
    // Applies whatever the display form, which is not known here; normalized switches it off
    // outside the notch.
    layout.autoFit = true;
  } else if (autoFit.isBool()) {
    layout.autoFit = autoFit.toBool();
  } else {
    return std::nullopt;
  }
  const QJsonValue percent = object->value(QStringLiteral("maxHeightPercent"));
  if (percent.isUndefined() || percent.isNull()) {
    layout.maxHeightPercent = 60;
  } else if (percent.isDouble()) {
    layout.maxHeightPercent = percent.toDouble();
  } else {
    return std::nullopt;
  }
  return layout;
}

// Writes the keys that fromJson reads, including the two it treats as optional. The array keeps
// the module order, which is stored nowhere else.
std::expected<QByteArray, json::JsonError> PrompterLayout::toJson() const {
  QJsonArray moduleArray;
  for (const PrompterModuleSetting& setting : modules) {
    moduleArray.append(QJsonObject{{QStringLiteral("module"), toRaw(setting.module)},
                                   {QStringLiteral("isEnabled"), setting.isEnabled}});
  }
  const QJsonObject object{
      {QStringLiteral("modules"), moduleArray},
      {QStringLiteral("answerFontSize"), answerFontSize},
      {QStringLiteral("transcriptLines"), transcriptLines},
      {QStringLiteral("width"), width},
      {QStringLiteral("height"), height},
      {QStringLiteral("opacity"), opacity},
      {QStringLiteral("autoFit"), autoFit},
      {QStringLiteral("maxHeightPercent"), maxHeightPercent},
  };
  return json::writeCompact(object);
}

}  // namespace orvane
