#pragma once
// While the answers are being handed in: the whole exam under black at 72 %, taking
// every pointer event, with a purple spinner, "Enviando suas respostas..." and "Não feche
// o aplicativo." in its centre. No buttons, no timer: it shows for the controller's
// submitting phase.

#include "core/widgets/fullscreen_overlay.h"

namespace kelvra {

class ExamSubmittingOverlay : public FullscreenOverlay {
    Q_OBJECT
public:
    explicit ExamSubmittingOverlay(QWidget *parent);
};

} // namespace kelvra
