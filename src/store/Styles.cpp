#include "store/Styles.h"

#include <QDir>
#include <QFile>

namespace orvane::store {

const QStringList& styleNames()
{
    static const QStringList names{
        "Air.Style",
        "Amakrits.Style",
        "AquaGraphite.style",
        "Blend.Style",
        "Dark.style",
        "FMX.Platform.iOS.style",
        "FMX.Platform.Mac.style",
        "FMX.Platform.Win.style",
        "GoldenGraphite.style",
        "iOS.Style",
        "iOSNative.Style",
        "Light.Style",
        "Mac.Style",
        "MacBlue.Style",
        "MacGraphite.Style",
        "RubyGraphite.style",
        "Windows7.Style",
        "CoralCrystal.Style",
        "CoralDark.Style",
        "EmeraldCrystal.Style",
        "EmeraldDark.Style",
        "Diamond.Style",
        "Jet.Style",
        "Radiant.Style",
        "Sterling.Style",
        "Vapor.Style",
        "Transparent.Style",
        "Blue.Style",
        "Gray.Style",
        "Green.Style",
        "Purple.Style",
        "Modern.Style",
    };
    return names;
}

void setGridColor(int position, quint32& gridTextColor)
{
    struct Band
    {
        int last; // the band covers the positions after the previous band's last, up to this one
        quint32 colour;
    };
    static constexpr Band bands[] = {
        {4, 0xFFFFFFFF},  {7, 0xFF0000FF},  {8, 0xFFFFA500},  {11, 0xFF000000},
        {14, 0xFF000080}, {15, 0xFFF0FBFF}, {16, 0xFF8A2BE2}, {17, 0xFFF0FBFF},
        {21, 0xFF000000}, {22, 0xFFF0FBFF}, {24, 0xFF808080}, {25, 0xFFF0FBFF},
    };
    for (const Band& band : bands) {
        if (position <= band.last) {
            gridTextColor = band.colour;
            return;
        }
    }
}

QStringList installBundledStyles(const QString& stylesFolder)
{
    QStringList failed;
    const QDir bundled(QStringLiteral(":/styles"));
    for (const QString& name : bundled.entryList(QDir::Files)) {
        const QString target = QDir(stylesFolder).filePath(name);
        if (QFile::exists(target))
            continue;
        if (!QFile::copy(bundled.filePath(name), target))
            failed << name;
        else
            QFile::setPermissions(target,
                                  QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    }
    return failed;
}

} // namespace orvane::store
