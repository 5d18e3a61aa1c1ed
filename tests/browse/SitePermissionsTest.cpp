#include "browse/SitePermissions.h"
#include "browse/CertificatePage.h"
#include "browse/PageZoom.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::browse;

namespace {

TEST(SitePermissionsTest, TheUserIsAskedOncePerSiteAndFeatureAndTheAnswerHolds)
{
    test::ScriptedPrompter prompter;
    prompter.answers = {false, true, true};
    SitePermissions permissions;
    const QUrl site("http://127.0.0.1:8080/");
    EXPECT_FALSE(permissions.allows(site, SiteFeature::Camera, prompter));
    EXPECT_FALSE(
        permissions.allows(QUrl("http://127.0.0.1:8080/other/page.htm"), SiteFeature::Camera, prompter));
    EXPECT_TRUE(permissions.allows(site, SiteFeature::Location, prompter));
    EXPECT_TRUE(permissions.allows(QUrl("https://127.0.0.1:8080/"), SiteFeature::Camera, prompter));
    EXPECT_EQ(prompter.questions, (QStringList{"Allow 127.0.0.1:8080 to use your camera?",
                                               "Allow 127.0.0.1:8080 to know your location?",
                                               "Allow 127.0.0.1:8080 to use your camera?"}));

    // A request without a site is refused without a question.
    EXPECT_FALSE(permissions.allows(QUrl(), SiteFeature::Notifications, prompter));
    EXPECT_EQ(prompter.questions.size(), 3);
}

TEST(SitePermissionsTest, SitesAreNamedByHostAndPort)
{
    EXPECT_EQ(siteName(QUrl("https://www.example.org/a/b?c")), "www.example.org");
    EXPECT_EQ(siteName(QUrl("http://user:secret@example.org:8080/")), "example.org:8080");
    EXPECT_EQ(siteName(QUrl("http://[::1]:8080/")), "[::1]:8080");
    EXPECT_EQ(permissionQuestion("example.org", SiteFeature::ScreenSharing),
              "Allow example.org to see your screen?");
}

TEST(SitePermissionsTest, TheCertificatePageNamesSiteAndProblemAsPlainText)
{
    const QString page =
        certificateProblemPage(QUrl("https://127.0.0.1:4443/a?<b>"), "The <i>issuer</i> is unknown");
    EXPECT_TRUE(page.contains("<b>127.0.0.1:4443</b>"));
    EXPECT_TRUE(page.contains("The &lt;i&gt;issuer&lt;/i&gt; is unknown"));
    EXPECT_FALSE(page.contains("<i>"));
}

TEST(PageZoomTest, ZoomStepsThroughTheLevelsAndStopsAtTheEnds)
{
    EXPECT_DOUBLE_EQ(zoomedIn(1.0), 1.1);
    EXPECT_DOUBLE_EQ(zoomedIn(1.0999999), 1.25); // the engine's approximation of 1.1
    EXPECT_DOUBLE_EQ(zoomedOut(1.0), 0.9);
    EXPECT_DOUBLE_EQ(zoomedIn(5.0), 5.0);
    EXPECT_DOUBLE_EQ(zoomedOut(0.25), 0.25);
    EXPECT_DOUBLE_EQ(zoomedOut(1.05), 1.0); // a level between steps goes to the next step
    EXPECT_EQ(zoomText(1.1000001), "110%");
}

} // namespace
