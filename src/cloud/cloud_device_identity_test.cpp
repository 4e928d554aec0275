/*
 * Exercises the life of the device secret through deviceHash(): creation on first use, reuse,
 * replacement when too short or on request, and failure of the credential store. The tests look at
 * the hash returned, the secret left in the store and the number of writes, because a hash is only
 * useful if the secret behind it was kept.
 */
#include "cloud/cloud_device_identity.h"

#include <gtest/gtest.h>

#include "cloud/cloud_client.h"
#include "cloud/sha256_hex.h"
#include "support/cloud_client_fixture.h"
#include "support/failing_credential_store.h"

namespace orvane {
namespace {

using test::FailingCredentialStore;
using Operation = FailingCredentialStore::Operation;

class CloudDeviceIdentityTest : public test::CloudClientTest {};

TEST_F(CloudDeviceIdentityTest, TheDeviceHashCreatesTheSecretOnceAndKeepsIt) {
  auto first = run(client().identity().deviceHash(false));
  ASSERT_TRUE(first.has_value());
  const QString stored = secret();  // one string: begin() and end() of the same object
  // The secret is 32 random bytes written as lowercase hex, two digits a byte, which gives 64
  // characters.
  EXPECT_EQ(stored.size(), 64);
  EXPECT_TRUE(std::all_of(stored.begin(), stored.end(), [](QChar c) {
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f');
  }));
  EXPECT_EQ(first->size(), 64);
  EXPECT_NE(*first, sha256Hex(secret())) << "the hash has a prefix";
  auto second = run(client().identity().deviceHash(false));
  EXPECT_EQ(second, first);
  // The second call must find the stored secret and return before it reaches the write.
  EXPECT_EQ(store->writeCount(), 1);
}

TEST_F(CloudDeviceIdentityTest, ASecretOfFewerThan32CharactersIsReplaced) {
  // The limit is 32 characters: 31 is just below it and is replaced, while the 32 set further down
  // is just enough and is kept.
  const QString shortSecret = QString(31, u'a');
  store->set(CloudDeviceIdentity::kDeviceSecretKey, shortSecret);
  auto hash = run(client().identity().deviceHash(false));
  ASSERT_TRUE(hash.has_value());
  EXPECT_NE(secret(), shortSecret);

  const QString longEnough = QString(32, u'b');
  store->set(CloudDeviceIdentity::kDeviceSecretKey, longEnough);
  const auto kept = run(client().identity().deviceHash(false));
  EXPECT_EQ(secret(), longEnough);
  EXPECT_NE(kept, hash);
}

TEST_F(CloudDeviceIdentityTest, RegeneratingReplacesEvenAValidSecret) {
  auto before = run(client().identity().deviceHash(false));
  const QString oldSecret = secret();
  // With true, both reads of the stored secret are skipped, so its validity plays no part.
  auto after = run(client().identity().deviceHash(true));
  ASSERT_TRUE(after.has_value());
  EXPECT_NE(secret(), oldSecret);
  EXPECT_NE(after, before);
}

TEST_F(CloudDeviceIdentityTest, TwoFirstCallsAtOnceShareOneSecret) {
  // QCoro tasks start when they are called, so both are under way before either is waited for.
  // Both may find no secret at first; the lock and the second read behind it make the later one
  // take over the secret of the earlier.
  auto first = client().identity().deviceHash(false);
  auto second = client().identity().deviceHash(false);
  auto one = run(std::move(first));
  auto two = run(std::move(second));
  ASSERT_TRUE(one.has_value());
  EXPECT_EQ(one, two);
  EXPECT_EQ(store->writeCount(), 1);
  EXPECT_EQ(*one, run(client().identity().deviceHash(false)).value());
}

TEST_F(CloudDeviceIdentityTest, ASecretThatCannotBeStoredGivesNoHash) {
  // Only writing fails here, so the call gets as far as making a secret. It must then return the
  // error and not the hash of a secret that would be gone next time.
  auto failing = std::make_shared<FailingCredentialStore>(QSet<Operation>{Operation::write});
  auto hash = run(client(failing).identity().deviceHash(false));
  ASSERT_FALSE(hash.has_value());
  EXPECT_EQ(hash.error(), CloudError::credentialsUnavailable(false));
  // A failed read is not the same as a missing secret: creating one here could overwrite a good
  // secret that is only unreadable for now.
  auto unreadable = std::make_shared<FailingCredentialStore>(QSet<Operation>{Operation::read});
  EXPECT_EQ(run(client(unreadable).identity().deviceHash(false)).error(),
            CloudError::credentialsUnavailable(false));
  EXPECT_TRUE(unreadable->inner().values().isEmpty()) << "nothing written after a failed read";
}

}  // namespace
}  // namespace orvane
