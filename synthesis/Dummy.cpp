namespace frangeur {}
