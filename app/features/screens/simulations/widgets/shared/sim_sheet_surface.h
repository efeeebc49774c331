#pragma once
// What the simulation flow's own bottom sheets share: the surface card with rounded top
// corners they paint, and their height for a width, read from their layout (a sheet route
// sizes its content by it).

class QWidget;

namespace kelvra {

void paintSimSheetSurface(QWidget *sheet);
[[nodiscard]] int simSheetHeightForWidth(const QWidget *sheet, int width);

} // namespace kelvra
