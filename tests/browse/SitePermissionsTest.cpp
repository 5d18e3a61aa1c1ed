#include "browse/SitePermissions.h"
#include "browse/CertificatePage.h"
#include "browse/PageZoom.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

using namespace orvane;
using namespace orvane::browse;

namespace {

TEST(SitePermissionsTest, TheUserIsAskedOncePerSiteAndFeatureAndTheAnswerHolds)
{
    test::ScriptedPrompter prompter;
    prompter.answers = {false, true, true};
    SitePermissions permissions;
    const QUrl site(u"http://127.0.0.1:8080/"_s);
    EXPECT_FALSE(permissions.allows(site, SiteFeature::Camera, prompter));
    EXPECT_FALSE(
        permissions.allows(QUrl(u"http://127.0.0.1:8080/other/page.htm"_s), SiteFeature::Camera, prompter));
    EXPECT_TRUE(permissions.allows(site, SiteFeature::Location, prompter));
    EXPECT_TRUE(permissions.allows(QUrl(u"https://127.0.0.1:8080/"_s), SiteFeature::Camera, prompter));
    EXPECT_EQ(prompter.questions, (QStringList{u"Allow 127.0.0.1:8080 to use your camera?"_s,
                                               u"Allow 127.0.0.1:8080 to know your location?"_s,
                                               u"Allow 127.0.0.1:8080 to use your camera?"_s}));

    // A request without a site is refused without a question.
    EXPECT_FALSE(permissions.allows(QUrl(), SiteFeature::Notifications, prompter));
    EXPECT_EQ(prompter.questions.size(), 3);
}

TEST(SitePermissionsTest, SitesAreNamedByHostAndPort)
{
    EXPECT_EQ(siteName(QUrl(u"https://www.example.org/a/b?c"_s)), u"www.example.org"_s);
    EXPECT_EQ(siteName(QUrl(u"http://user:secret@example.org:8080/"_s)), u"example.org:8080"_s);
    EXPECT_EQ(siteName(QUrl(u"http://[::1]:8080/"_s)), u"[::1]:8080"_s);
    EXPECT_EQ(permissionQuestion(u"example.org"_s, SiteFeature::ScreenSharing),
              u"Allow example.org to see your screen?"_s);
}

TEST(SitePermissionsTest, TheCertificatePageNamesSiteAndProblemAsPlainText)
{
    const QString page =
        certificateProblemPage(QUrl(u"https://127.0.0.1:4443/a?<b>"_s), u"The <i>issuer</i> is unknown"_s);
    EXPECT_TRUE(page.contains(u"<b>127.0.0.1:4443</b>"_s));
    EXPECT_TRUE(page.contains(u"The &lt;i&gt;issuer&lt;/i&gt; is unknown"_s));
    EXPECT_FALSE(page.contains(u"<i>"_s));
}

TEST(PageZoomTest, ZoomStepsThroughTheLevelsAndStopsAtTheEnds)
{
    EXPECT_DOUBLE_EQ(zoomedIn(1.0), 1.1);
    EXPECT_DOUBLE_EQ(zoomedIn(1.0999999), 1.25); // the engine's approximation of 1.1
    EXPECT_DOUBLE_EQ(zoomedOut(1.0), 0.9);
    EXPECT_DOUBLE_EQ(zoomedIn(5.0), 5.0);
    EXPECT_DOUBLE_EQ(zoomedOut(0.25), 0.25);
    EXPECT_DOUBLE_EQ(zoomedOut(1.05), 1.0); // a level between steps goes to the next step
    EXPECT_EQ(zoomText(1.1000001), u"110%"_s);
}

} // namespace
