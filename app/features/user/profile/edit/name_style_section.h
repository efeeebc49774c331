#pragma once
// The name style editor of the edit screen: a preview of the name in the chosen style,
// the three styles and, for a style other than plain, the three speeds. A pick changes the
// controller's local style only; nothing is sent until "Salvar".

#include <QWidget>

namespace kelvra {

class ProfileEditController;

class NameStyleSection : public QWidget {
    Q_OBJECT
public:
    explicit NameStyleSection(ProfileEditController *controller, QWidget *parent = nullptr);
};

} // namespace kelvra
