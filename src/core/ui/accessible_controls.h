// The interfaces assistive tools use on the program's boxes, sliders and
// page tabs, made to obey the program's one rule of what may act (see
// core/ui/behind_dialogs.h) as the keyboard and the mouse do:
// - a line edit's text set, inserted, replaced or deleted by a tool (a
//   screen reader's or voice control's "set text") is an edit like a typed
//   one: it goes through the box as typing does (its validator and length,
//   and the box's own handling of an operator's edit, with its checks,
//   refusals and messages when it is committed), or it is refused: a box
//   that is read only, disabled, does not show, or stands behind an open
//   dialog takes nothing;
// - a slider takes a value only where the operator could move it (enabled,
//   showing, not behind a dialog);
// - a page tab is chosen only when it shows and is enabled, and its tab
//   strip may act (not behind a dialog).
#pragma once

class QAccessibleInterface;
class QObject;
class QString;

namespace qirel {

// The interface of `object` when it is one of the controls above, else
// nullptr (Qt's own then serves).
QAccessibleInterface* AccessibleControl(const QString& className, QObject* object);

}  // namespace qirel
