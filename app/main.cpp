// Entry point of the application library.

#include "app_entry.h"
#include "core/app/app_fonts.h"
#include "core/app/my_app.h"

#include <QVBoxLayout>
#include <QWidget>

extern "C" Q_DECL_EXPORT int kelvraAppMain(const KelvraEntry *entry)
{
    if (!entry || !entry->view)
        return 1;
    kelvra::registerPackedFonts(entry->dataFolder);

    auto *layout = new QVBoxLayout(entry->view);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new kelvra::MyApp(entry->view));
    return 0;
}
