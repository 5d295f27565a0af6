#pragma once

namespace kingdom {

class ActivityProxy;

/// For as long as `activities` lives: hands it the server's state as that arrives, retires the activities whose time is
/// up, and has its entries rebuilt whenever something that they depend on changes.
void followServer(ActivityProxy& activities);

}  // namespace kingdom
