-- Refuses a request from an address that holds more connections than a browser opens, counting its idle ones too,
-- and closes that connection, so that one client cannot take every connection that the web server has. A connection
-- that was let in once keeps its place for its further requests.
local kMostPerAddress = 32

local request = lighty.r
if request.req_item.req_count > 1 then return 0 end

local address = request.req_attr["request.remote-addr"]
local held = 0
for other in lighty.server.irequests() do
  if other.req_attr["request.remote-addr"] == address then
    held = held + 1
    if held > kMostPerAddress then
      request.req_item.keep_alive = 0
      return 503
    end
  end
end
return 0
