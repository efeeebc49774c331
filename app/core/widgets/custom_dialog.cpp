#include "core/widgets/custom_dialog.h"

namespace kelvra {

class CustomDialogCard : public QWidget {};
class CustomDialogButton : public QWidget {};

CustomDialog::CustomDialog(char32_t, DialogAction, QString, CustomDialogOptions, QWidget *parent) : QWidget(parent) {}
CustomDialog::~CustomDialog() = default;
QCoro::Task<QVariant> CustomDialog::show(QWidget *, char32_t, DialogAction, QString, CustomDialogOptions)
{
    co_return QVariant();
}
bool CustomDialog::buttonsInRow() const { return false; }
CustomDialogButton *CustomDialog::primaryButton() const { return nullptr; }
CustomDialogButton *CustomDialog::secondaryButton() const { return nullptr; }
int CustomDialog::heightForWidth(int) const { return 0; }
QSize CustomDialog::sizeHint() const { return {}; }
void CustomDialog::resizeEvent(QResizeEvent *) {}
void CustomDialog::showEvent(QShowEvent *) {}

} // namespace kelvra
