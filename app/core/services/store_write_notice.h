#pragma once
// Tells the student, once a run, that what they change is not being kept on this computer
// (StoreWriteFailures: the settings or box store could not write, most often a full disk).
// The application goes on from memory; the toast says so, in the window of the root.

class QWidget;

namespace kelvra {

class StoreWriteNotice {
public:
    static constexpr char kTitle[] = "Suas alterações não estão sendo guardadas";
    static constexpr char kText[] = "Não há espaço (ou permissão) para gravar neste computador. O Kelvra continua "
                                    "funcionando, mas o que você mudar agora pode se perder ao fechar. Libere espaço "
                                    "no disco para voltar a guardar.";

    // From now on the first failure shows the toast in root's window; a failure reported
    // before this call shows it at once. Later failures of the run show nothing.
    static void install(QWidget *root);
};

} // namespace kelvra
