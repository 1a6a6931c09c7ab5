/*
 * Checks how keln-pack handles release keys, with the openssl command and Python as independent
 * judges. Each test starts from a new Ed25519 key pair and a written content folder, both made in
 * SetUp. The tests follow the public key into the package, the signature onto the site, and a file
 * that is no key to its refusal. The signature test rebuilds the signed message from the published
 * files, so signer and client code have to agree on every byte of it.
 */
#include <filesystem>

#include "framework/assets/catalogue/asset_db.h"
#include "framework/assets/catalogue/asset_db_file.h"
#include "framework/assets/startup/release_signature.h"
#include "platform/core/file.h"
#include "tests/support/peer.h"
#include "tests/tools/pack/pack_fixture.h"

namespace keln::pack {
namespace {

namespace fs = std::filesystem;
using testing::EndsWith;
using testing::HasSubstr;

class ReleaseSigning : public PackFixture {
protected:
    // GoogleTest calls this before each test, so no key is shared between tests. The second
    // command derives key.pub from key.pem and therefore has to run after the first.
    void SetUp() override {
        WriteContent();
        support::RunPeer({"openssl", "genpkey", "-algorithm", "ed25519", "-out", out.PathOf("key.pem")});
        support::RunPeer({"openssl", "pkey", "-in", out.PathOf("key.pem"), "-pubout", "-out", out.PathOf("key.pub")});
    }

    std::string PackedKey(const std::string& package) const {
        return support::RunPython(R"(
import sys, zipfile
with zipfile.ZipFile(sys.argv[1]) as package:
    sys.stdout.write(package.read('assets/release_key.pem').decode())
)",
                                  {}, {package});
    }
};

// The package carries the public key, given as it stands or as the private key's public half; without one it carries
// none, as before.
TEST_F(ReleaseSigning, ThePackageCarriesThePublicKey) {
    const std::string publicKey = platform::AsText(platform::ReadFile(out.PathOf("key.pub"))).data();
    EXPECT_THAT(Pack("--package " + out.PathOf("a.zip") + " --release-key " + out.PathOf("key.pub")),
                EndsWith("status 0\n"));
    EXPECT_EQ(PackedKey(out.PathOf("a.zip")), publicKey);
    EXPECT_THAT(Pack("--package " + out.PathOf("b.zip") + " --release-key " + out.PathOf("key.pem")),
                EndsWith("status 0\n"));
    EXPECT_EQ(PackedKey(out.PathOf("b.zip")), publicKey);
    EXPECT_THAT(PackPackage(), EndsWith("status 0\n"));
    EXPECT_THAT(support::RunPython("import sys, zipfile; print('assets/release_key.pem' in "
                                   "zipfile.ZipFile(sys.argv[1]).namelist())",
                                   {}, {out.PathOf("app.zip")}),
                "False\n");
}

// Judged by the openssl command over the version file and the module sheet that the site publishes.
TEST_F(ReleaseSigning, TheSitesReleaseIsSignedOverItsVersionAndModuleSheet) {
    const std::string printed = Pack("--site " + out.PathOf("site") + " --signing-key " + out.PathOf("key.pem"));
    EXPECT_THAT(printed, EndsWith("status 0\n"));
    EXPECT_THAT(printed, HasSubstr("version 1.0.1, 6 of 6 files changed, 6 written, signed"));
    const std::string resources = out.PathOf("site/android/res");
    VersionData version;
    ASSERT_TRUE(version.Read(resources + "/version.ver"));
    AssetDB db;
    // Only the Hotfix sheet is decoded, since the message covers the version and the modules but
    // no other kind of file.
    ASSERT_TRUE(AssetDBDecoder(db, std::vector<AssetType>{AssetType::Hotfix})
                    .Decode(platform::ReadFile(resources + "/1_0_1/bundle.ver")));
    const std::string message = ReleaseSignature::Message(version, db);
    // The newline and the bar pin the module's name to the start of a line and to its full length.
    EXPECT_THAT(message, HasSubstr("\nasm/hotfix/alpha.bytes|"));
    EXPECT_THAT(message, HasSubstr("\nasm/metadata/platform.bytes|"));
    const std::string messageFile = out.Write("message", message);
    // Ed25519 signs the message itself and not a digest made beforehand, which is why openssl
    // needs -rawin and the whole message as a file.
    EXPECT_THAT(support::RunPeer({"openssl", "pkeyutl", "-verify", "-pubin", "-inkey", out.PathOf("key.pub"), "-rawin",
                                  "-in", messageFile, "-sigfile", resources + "/release.sig"}),
                HasSubstr("Verified Successfully"));
}

TEST_F(ReleaseSigning, AKeyThatIsNoEd25519KeyIsRefusedBeforeAnythingIsWritten) {
    out.Write("bad.pem", "not a key");
    for (const std::string option : {"--signing-key ", "--release-key "}) {
        // One run asks for both a site and a package, so a key that is checked too late would
        // leave at least one of them behind. Both options have to refuse the file, whichever
        // output they concern.
        const std::string printed = Pack("--site " + out.PathOf("site") + " --package " + out.PathOf("app.zip") + " " +
                                         option + out.PathOf("bad.pem"));
        EXPECT_THAT(printed, HasSubstr("holds no Ed25519 key")) << option;
        EXPECT_THAT(printed, EndsWith("status 1\n")) << option;
        EXPECT_FALSE(fs::exists(out.PathOf("site"))) << option;
        EXPECT_FALSE(fs::exists(out.PathOf("app.zip"))) << option;
    }
}

}  // namespace
}  // namespace keln::pack
