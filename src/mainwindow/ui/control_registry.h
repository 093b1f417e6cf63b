// The main window's controls by the names the program knows them by
// ("cmdTestStart", "txtBuff(3)"): the panels register what they build, and
// the window finds them here to put its texts on them, to enable the
// controls of a command and to list every text it shows.
#pragma once

#include <map>
#include <string>
#include <string_view>

class QObject;

namespace qirel {

class ControlRegistry {
public:
    using Map = std::map<std::string, QObject*, std::less<>>;

    // Names the object "name" or "name(index)" (index -1: a single
    // control), gives it its accessible name, and for a label that shows a
    // value, what the value is.
    void Register(QObject* object, std::string_view name, int index = -1);
    // A control registered as a single one and known as the first of an
    // array ("cmdUp" becomes "cmdUp(0)"): its accessible name stays that of
    // the single control.
    void KnowAsFirst(std::string_view name);
    QObject* Find(std::string_view name, int index = -1) const;
    const Map& All() const { return controls_; }

private:
    Map controls_;
};

}  // namespace qirel
