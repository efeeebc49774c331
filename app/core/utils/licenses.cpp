#include "core/utils/licenses.h"

namespace kelvra {

namespace {
QList<LicenseEntry> &registry()
{
    static QList<LicenseEntry> entries;
    return entries;
}
} // namespace

void LicenseRegistry::add(LicenseEntry entry)
{
    registry().append(std::move(entry));
}

QList<LicenseEntry> LicenseRegistry::entries()
{
    return registry();
}

void LicenseRegistry::clearForTests()
{
    registry().clear();
}

void registerThirdPartyLicenses()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    LicenseRegistry::add({{QStringLiteral("Poppins")},
                          QStringLiteral("Copyright 2020 The Poppins Project Authors. Licensed under the SIL Open Font License, Version 1.1.")});
    LicenseRegistry::add({{QStringLiteral("Lucide")},
                          QStringLiteral("Copyright (c) Lucide Contributors. Licensed under the ISC License.")});
    LicenseRegistry::add({{QStringLiteral("Font Awesome Free")},
                          QStringLiteral("Font Awesome Free by Fonticons, Inc. Fonts licensed under the SIL Open Font License, Version 1.1.")});
    LicenseRegistry::add({{QStringLiteral("KaTeX fonts")},
                          QStringLiteral("Copyright (c) 2013-2020 Khan Academy and other contributors. Licensed under the MIT License.")});
}

} // namespace kelvra
