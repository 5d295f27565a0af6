#pragma once

namespace kingdom {

class Hub;

/// The client has no advert network. In its place a picture plays for a few seconds: watching it to the end is a
/// success, and closing it early a failure.
void installAdverts(Hub& hub);

}  // namespace kingdom
