#include "app/single_instance.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLocalSocket>

#include "foundation/env.h"
#include "support/temp_dir.h"

namespace orvane {
namespace {

class SingleInstanceTest : public test::TempDirTest {
 protected:
  QString socket() const { return path(QStringLiteral("orvane.sock")); }

  // Real sockets: the server side runs on the event loop.
  template <class Ready>
  bool pumpUntil(Ready ready) {
    QElapsedTimer clock;
    clock.start();
    while (!ready() && clock.elapsed() < 5000) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return ready();
  }
};

TEST_F(SingleInstanceTest, ASecondLaunchAsksTheFirstToExpand) {
  int expands = 0;
  SingleInstance first([&] { ++expands; });
  ASSERT_TRUE(first.listen(socket()));
  EXPECT_TRUE(SingleInstance::askRunningToExpand(socket()));
  EXPECT_TRUE(pumpUntil([&] { return expands == 1; }));
  EXPECT_TRUE(SingleInstance::askRunningToExpand(socket()));
  EXPECT_TRUE(pumpUntil([&] { return expands == 2; }));
}

TEST_F(SingleInstanceTest, NobodyListeningMeansThisIsTheFirstLaunch) {
  EXPECT_FALSE(SingleInstance::askRunningToExpand(socket()));
  // A socket file left behind by an application that ended is taken over.
  writeFile(QStringLiteral("orvane.sock"), "");
  EXPECT_FALSE(SingleInstance::askRunningToExpand(socket()));
  int expands = 0;
  SingleInstance first([&] { ++expands; });
  ASSERT_TRUE(first.listen(socket()));
  EXPECT_TRUE(SingleInstance::askRunningToExpand(socket()));
  EXPECT_TRUE(pumpUntil([&] { return expands == 1; }));
}

TEST_F(SingleInstanceTest, OtherWordsDoNothing) {
  int expands = 0;
  SingleInstance first([&] { ++expands; });
  ASSERT_TRUE(first.listen(socket()));
  QLocalSocket client;
  client.connectToServer(socket());
  ASSERT_TRUE(client.waitForConnected(1000));
  client.write("quit\nexpand-all\n");
  client.waitForBytesWritten(1000);
  // The server reads one line and hangs up.
  EXPECT_TRUE(pumpUntil([&] { return client.state() == QLocalSocket::UnconnectedState; }));
  EXPECT_EQ(expands, 0);
}

TEST_F(SingleInstanceTest, TheSocketLivesInTheRuntimeFolder) {
  const env::ScopedOverride runtime("XDG_RUNTIME_DIR", path());
  EXPECT_EQ(SingleInstance::socketPath(), path(QStringLiteral("orvane.sock")));
}

}  // namespace
}  // namespace orvane
