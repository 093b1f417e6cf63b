/*
 * Keeps each registered object under a key, "name" or "name(index)", which also becomes its Qt
 * object name, so that Find with the same name and index returns it; KnowAsFirst moves a single
 * control to index 0.
 */
#include "mainwindow/ui/control_registry.h"

#include <QLabel>
#include <QObject>
#include <QWidget>

#include "core/ui/value_label.h"
#include "mainwindow/accessible_names.h"

namespace qirel {

namespace {

// An index below zero gives the bare name: Key("cmdUp", -1) is "cmdUp", and Key("txtBuff", 3) is
// "txtBuff(3)".
std::string Key(std::string_view name, int index) {
    std::string key(name);
    if (index >= 0) key += "(" + std::to_string(index) + ")";
    return key;
}

}  // namespace

void ControlRegistry::Register(QObject* object, std::string_view name, int index) {
    const std::string key = Key(name, index);
    object->setObjectName(QString::fromStdString(key));
    // A second registration under the same key replaces the first in the map, and the earlier
    // object keeps its object name.
    controls_[key] = object;
    if (auto* w = qobject_cast<QWidget*>(object)) {
        const std::string accessible = AccessibleName(name, index);
        if (!accessible.empty()) w->setAccessibleName(QString::fromStdString(accessible));
        if (auto* label = qobject_cast<QLabel*>(w)) {
            const std::string value = ValueDescription(name, index);
            if (!value.empty()) MarkValueLabel(label, QString::fromStdString(value));
        }
    }
}

void ControlRegistry::KnowAsFirst(std::string_view name) {
    const auto it = controls_.find(name);
    if (it == controls_.end()) return;
    QObject* object = it->second;
    // The old key is erased before the object goes in under "name(0)", so Find(name) then gives
    // null; the accessible name set by Register is left as it was.
    controls_.erase(it);
    const std::string key = Key(name, 0);
    object->setObjectName(QString::fromStdString(key));
    controls_[key] = object;
}

QObject* ControlRegistry::Find(std::string_view name, int index) const {
    const auto it = controls_.find(Key(name, index));
    return it == controls_.end() ? nullptr : it->second;
}

}  // namespace qirel
