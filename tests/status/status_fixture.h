#pragma once
// The import fixture with the status, database-information and sign-on
// libraries registered as well.

#include "tests/import/import_fixture.h"

namespace velka::test {

class StatusFixture : public EitherVelka {
 protected:
  void SetUp() override;
};

}  // namespace velka::test
