/*
 * Keeps one normalised layout per display form in memory, loaded from storage at construction and
 * written back on change. A change goes out twice: as a Qt signal and as a post on the
 * notification center naming the form. Fit reports take the second way only, while the selection,
 * controls and clock only signal. Fit owners queue per form in the order of their first valid
 * report, and the last in the queue is the one in force.
 */
#include "ui/windows/prompter_model.h"

#include <cmath>

#include "foundation/notification_center.h"
#include "foundation/user_defaults.h"
#include "session/translation_session_store.h"

namespace orvane {

PrompterModel::PrompterModel(UserDefaults& defaults, NotificationCenter& center, QObject* parent)
    : QObject(parent), storage_(defaults), center_(center) {
  for (AnswerDisplayMode mode : allAnswerDisplayModes()) layouts_[mode] = storage_.load(mode);
}

PrompterModel::~PrompterModel() = default;

PrompterLayout PrompterModel::layout(AnswerDisplayMode mode) const {
  const auto found = layouts_.find(mode);
  return found != layouts_.end() ? found->second : PrompterLayout::defaults(mode);
}

void PrompterModel::setLayout(const PrompterLayout& layout, AnswerDisplayMode mode) {
  // Normalised before the comparison, so a request that clamps to the layout already held counts
  // as no change: with 40 in force as the largest font size, asking for 99 again ends here.
  const PrompterLayout normalized = layout.normalized(mode);
  if (const auto found = layouts_.find(mode);
      found != layouts_.end() && found->second == normalized) {
    return;
  }
  // Memory is written before the signal, so slots calling layout() read the new value. The post
  // comes after the save, so its observers find memory and storage in agreement.
  layouts_[mode] = normalized;
  emit layoutsChanged();
  storage_.save(normalized, mode);
  post(kPrompterLayoutDidChange, mode);
}

void PrompterModel::resetLayout(AnswerDisplayMode mode) {
  storage_.defaults().remove(prompterLayoutKey(mode));
  layouts_[mode] = PrompterLayout::defaults(mode);
  emit layoutsChanged();
  post(kPrompterLayoutDidChange, mode);
}

std::optional<PrompterFitReport> PrompterModel::fitReport(AnswerDisplayMode mode) const {
  const auto found = fitOwners_.find(mode);
  if (found == fitOwners_.end() || found->second.empty()) return std::nullopt;
  return found->second.back().second;
}

void PrompterModel::reportFit(const QUuid& owner, AnswerDisplayMode mode, double natural,
                              double viewport) {
  if (!std::isfinite(natural) || !std::isfinite(viewport) || natural <= 0 || viewport <= 0) return;
  auto& owners = fitOwners_[mode];
  for (size_t i = 0; i < owners.size(); ++i) {
    // A known owner keeps its place in the queue; reporting again does not bring it to the front.
    if (owners[i].first != owner) continue;
    const auto& previous = owners[i].second;
    // Measured against the stored report, not the last one received, so small steps add up: after
    // 300, a 300.9 is dropped and 301 is then stored.
    if (previous && std::abs(previous->natural - natural) < 1 &&
        std::abs(previous->viewport - viewport) < 1) {
      return;
    }
    owners[i].second = PrompterFitReport{natural, viewport};
    // An earlier owner's report is kept for when the later ones leave; it is not in force.
    if (i + 1 == owners.size()) post(kPrompterFitDidChange, mode);
    return;
  }
  owners.emplace_back(owner, PrompterFitReport{natural, viewport});
  post(kPrompterFitDidChange, mode);
}

void PrompterModel::removeFitOwner(const QUuid& owner, AnswerDisplayMode mode) {
  const auto found = fitOwners_.find(mode);
  if (found == fitOwners_.end()) return;
  auto& owners = found->second;
  for (size_t i = 0; i < owners.size(); ++i) {
    if (owners[i].first != owner) continue;
    // Worked out before the erase, which shortens the list and may drop the map entry that
    // `owners` refers to.
    const bool wasLast = i + 1 == owners.size();
    owners.erase(owners.begin() + static_cast<std::ptrdiff_t>(i));
    if (owners.empty()) fitOwners_.erase(found);
    if (wasLast) post(kPrompterFitDidChange, mode);
    return;
  }
}

TranslationSessionStore* PrompterModel::session() const { return session_.data(); }
void PrompterModel::setSession(TranslationSessionStore* session) { session_ = session; }

void PrompterModel::setSelection(const NotchAnswerSelection& selection) {
  selection_ = selection;
  emit selectionChanged();
}

void PrompterModel::setControlsVisible(bool visible) {
  if (controlsVisible_ == visible) return;
  controlsVisible_ = visible;
  emit controlsVisibleChanged();
}

void PrompterModel::updateCaptureClock(bool isRunning, bool isPaused, TimePoint now) {
  // Updated on a copy, so a call that leaves the clock equal stays silent.
  CaptureClock updated = clock_;
  updated.update(isRunning, isPaused, now);
  if (updated == clock_) return;
  clock_ = updated;
  emit captureClockChanged();
}

void PrompterModel::post(const char* name, AnswerDisplayMode mode) {
  center_.post(QString::fromLatin1(name),
               {{QString::fromLatin1(kPrompterNotificationObjectKey), toRaw(mode)}});
}

}  // namespace orvane
