#pragma once
// A page is drawn for the sweep once it has settled: no request of the application's
// network manager still running, no loading placeholder (skeleton, shimmer, loading ring)
// showing, and no shown widget has moved for a few turns of the event loop in a row.
// Running animations are finished on the way (a section growing to its height), so the
// page is checked at rest.

class QWidget;

namespace kelvra::test {

// False when window had not settled within the bound.
bool settle(QWidget *window, int limitMs = 15000);

} // namespace kelvra::test
