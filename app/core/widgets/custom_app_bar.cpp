#include "core/widgets/custom_app_bar.h"

namespace kelvra {

class AppBarIconButton : public QWidget {};
class DesktopFeatureButton : public QWidget {};

CustomAppBar::CustomAppBar(CustomAppBarOptions options, QWidget *parent) : QWidget(parent), m_options(std::move(options)) {}
CustomAppBar::~CustomAppBar() = default;
int CustomAppBar::preferredHeight() const { return m_options.featureIcon ? 72 : 52; }
QSize CustomAppBar::sizeHint() const { return {0, preferredHeight()}; }
int CustomAppBar::toolbarHeight() const { return 0; }
void CustomAppBar::setDesktopActions(const QList<DesktopAppBarAction> &actions) { m_options.desktopActions = actions; }
void CustomAppBar::defaultBack(QWidget *) {}
void CustomAppBar::openAiChat(QWidget *) {}
QWidget *CustomAppBar::backButton() const { return nullptr; }
QWidget *CustomAppBar::aiButton() const { return nullptr; }
QList<QWidget *> CustomAppBar::desktopActionButtons() const { return {}; }
void CustomAppBar::paintEvent(QPaintEvent *) {}
void CustomAppBar::resizeEvent(QResizeEvent *) {}
bool CustomAppBar::eventFilter(QObject *watched, QEvent *event) { return QWidget::eventFilter(watched, event); }
void CustomAppBar::showEvent(QShowEvent *) {}
void CustomAppBar::rebuild() {}
void CustomAppBar::layoutCompact() {}
void CustomAppBar::layoutFeature() {}
void CustomAppBar::watchWindow() {}
bool CustomAppBar::wantsFeatureBar() const { return false; }
QColor CustomAppBar::resolvedBackground() const { return {}; }
QColor CustomAppBar::resolvedIconColor() const { return {}; }
AppBarTitleStyle CustomAppBar::resolvedTitleStyle() const { return {}; }

} // namespace kelvra
