#pragma once

#include <QWidget>
#include <functional>
#include <map>

#include "model/workbench_navigation.h"

namespace orvane {

// Makes a page of the settings as a child of `parent`. The composition root hands them per
// section: `layout` and `persona` replace the settings view; `language`, `profile`, `notch` and
// `account` are the content of their section in it; `data` is the data folder block at the top
// of the more section.
using SettingsPageFactory = std::function<QWidget*(QWidget* parent)>;
using SettingsPageFactories = std::map<SettingsSection, SettingsPageFactory>;

}  // namespace orvane
