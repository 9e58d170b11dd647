-- Runs for each request once its header has come in, before any of its body is spooled.
--
-- An address holds at most as many connections as a browser opens. A connection that is let in keeps its place for
-- its further requests; one beyond them gets 503 and is closed, and holds no place while it goes. So a client that
-- opens too many is still served on the ones that it was given. A connection that has not yet sent a whole header
-- holds no place either.
--
-- A refusal over HTTP/1 may wait for its answer: the answers of all refusals together go out at a few dozen a second
-- (lighttpd.conf). A client that opens a new connection the moment that one is refused would otherwise have the web
-- server's one thread accept, refuse and close tens of thousands of them a second, and those that were let in, and
-- every other address, would wait behind them. A connection that waits costs a descriptor, no more than one that
-- sends nothing for as long.
--
-- The bodies that the web server holds at one time, over all clients, stay within one firmware image at its limit and
-- some room beside it, so that made-up session cookies cannot fill "/tmp". How much one request may send, with a
-- session cookie or without one, lighttpd.conf says; what it refuses never comes here.
local kMostPerAddress = 32
local kMostSpooled = (80 + 8) * 1024 * 1024
local kLargestBody = 80 * 1024 * 1024
-- Marks a request that this script refused, for the runs of it that see that request's connection go.
local kRefused = "connection-limit.refused"
-- A refused request is restarted on this path, whose answers lighttpd.conf holds to their pace.
local kHeldPath = "/connection-refused"

-- Stages of a connection that has not sent a whole header yet, and of one that is going away or waits for its next.
local kUnheard = { ["connect"] = true, ["req-start"] = true, ["read"] = true }
local kIdle = { ["close"] = true, ["error"] = true, ["keep-alive"] = true }

-- The length of a body, as far as it is known before the body comes in. The web server takes a chunked body and
-- does not say so, so a request other than a GET or HEAD that announces no length may send up to the web server's
-- limit. An HTTP/2 connection is listed as a request of its own, "PRI", with its streams beside it.
local function announced(each)
  local length = tonumber(each.req_header["Content-Length"])
  if length then return length end
  local method = each.req_attr["request.method"]
  return (method == "GET" or method == "HEAD" or method == "PRI") and 0 or kLargestBody
end

-- Whether a request is a stream of an HTTP/2 connection, which is counted by its "PRI" request. The web server lists
-- an HTTP/2 connection only while it is busy, so an idle one holds no place.
local function isStream(each)
  return each.req_attr["request.protocol"] == "HTTP/2.0" and each.req_attr["request.method"] ~= "PRI"
end

local request = lighty.r
-- Its second run, after the restart of a refusal.
if request.req_env[kRefused] then return 503 end

local body = announced(request)
-- A connection that has been let in has nothing more to prove. The first stream of an HTTP/2 connection is its second
-- request, after "PRI".
local stream = isStream(request)
local first = request.req_item.req_count == (stream and 2 or 1)
if not first and body == 0 then return 0 end

local address = request.req_attr["request.remote-addr"]
local port = request.req_attr["request.remote-port"]
local held, spooled, connection = 0, 0, nil
for other in lighty.server.irequests() do
  local each = other.req_attr
  local stage = each["request.stage"]
  if first and each["request.remote-addr"] == address and stage ~= "close" and stage ~= "error" and
      not (kUnheard[stage] and other.req_item.req_count == 1) and not other.req_env[kRefused] and
      not isStream(other) then
    held = held + 1
    if stream and each["request.remote-port"] == port then connection = other end
  end
  if body > 0 and not kUnheard[stage] and not kIdle[stage] and not other.req_env[kRefused] then
    spooled = spooled + announced(other)
  end
end

-- Both sums take in this request itself, or its connection.
if held <= kMostPerAddress and spooled <= kMostSpooled then return 0 end
-- A refused connection is closed; so is one whose body is refused, which is not read, but an HTTP/2 connection goes
-- on without the stream. The web server paces an HTTP/2 connection as a whole, so a refused stream is answered at once.
local crowded = held > kMostPerAddress
if connection and crowded then connection.req_env[kRefused] = "1" end
request.req_env[kRefused] = "1"
if stream then
  if crowded then request.req_item.keep_alive = 0 end
  return 503
end
request.req_item.keep_alive = 0
request.req_attr["request.uri"] = kHeldPath
return lighty.RESTART_REQUEST
