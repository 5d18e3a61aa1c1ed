#pragma once

#include <QString>
#include <QUrl>

namespace orvane::browse {

// What a tab shows instead of a page whose certificate was refused: the problem and the site, as rich text in
// which nothing the site chose can act as markup.
QString certificateProblemPage(const QUrl& address, const QString& problem);

} // namespace orvane::browse
