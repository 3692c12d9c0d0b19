# Read by ctest after the discovered tests. Every district match on a
# server source points the server's public synonym of the district list at
# that source: the test that reads the synonym and the other district match
# of its fixture run one at a time.
set_tests_properties(
  "ServerSourceMatch.EveryConnectRebuildsTheSourcesDistrictList"
  "ServerSourceMatch.ACommitTheSourceRefusesIsNoUpdate"
  PROPERTIES RESOURCE_LOCK velka_public_synonym)
