#pragma once

#include <QAbstractButton>
#include <QWidget>
#include <functional>

#include "briefing/rewrite_effort.h"

namespace orvane {

namespace platform {
class DesktopAppearance;
}

// Quick or deep rewriting: its title beside two segments, the explanation below. It stores
// nothing: the host binds it to whatever holds the effort.
class RewriteEffortPicker : public QWidget {
 public:
  struct Binding {
    std::function<RewriteEffort()> get;
    std::function<void(RewriteEffort)> set;
  };

  RewriteEffortPicker(Binding binding, const platform::DesktopAppearance& appearance,
                      QWidget* parent = nullptr);

  QAbstractButton* segment(RewriteEffort effort) const;
  // Shows the bound value again (after it changed elsewhere).
  void refresh();

 private:
  Binding binding_;
  QAbstractButton* quick_;
  QAbstractButton* deep_;
};

}  // namespace orvane
