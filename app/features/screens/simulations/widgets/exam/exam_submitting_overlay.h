#pragma once
// While the answers are being handed in: the whole exam under black at 72 %, taking
// every pointer event, with a purple spinner, "Enviando suas respostas..." and "Não feche
// o aplicativo." in its centre. No buttons, no timer: it shows for the controller's
// submitting phase.

#include "platform/ui/animation.h"

#include <QWidget>

namespace kelvra {

class ExamSubmittingOverlay : public QWidget {
    Q_OBJECT
public:
    explicit ExamSubmittingOverlay(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    bool event(QEvent *event) override;

private:
    ui::ValueAnimation m_spin{0};
};

} // namespace kelvra
