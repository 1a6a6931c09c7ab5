-- A small JSON codec for the host's bridge: objects, arrays, strings, numbers, booleans and null.
local json = {}

local escapes = { ['"'] = '\\"', ['\\'] = '\\\\', ['\b'] = '\\b', ['\f'] = '\\f', ['\n'] = '\\n', ['\r'] = '\\r',
                  ['\t'] = '\\t' }

local function encode(value, out)
    local kind = type(value)
    if kind == "table" then
        if #value > 0 or next(value) == nil then
            out[#out + 1] = "["
            for i, item in ipairs(value) do
                if i > 1 then out[#out + 1] = "," end
                encode(item, out)
            end
            out[#out + 1] = "]"
        else
            out[#out + 1] = "{"
            local first = true
            for key, item in pairs(value) do
                if not first then out[#out + 1] = "," end
                first = false
                encode(tostring(key), out)
                out[#out + 1] = ":"
                encode(item, out)
            end
            out[#out + 1] = "}"
        end
    elseif kind == "string" then
        out[#out + 1] = '"' .. value:gsub('[%c"\\]', function(c)
            return escapes[c] or string.format("\\u%04x", c:byte())
        end) .. '"'
    elseif kind == "number" or kind == "boolean" then
        out[#out + 1] = tostring(value)
    else
        out[#out + 1] = "null"
    end
end

function json.encode(value)
    local out = {}
    encode(value, out)
    return table.concat(out)
end

local function skip(text, at)
    return text:find("[^ \t\r\n]", at) or #text + 1
end

local decodeValue

local function decodeString(text, at)
    local out, i = {}, at + 1
    while i <= #text do
        local c = text:sub(i, i)
        if c == '"' then return table.concat(out), i + 1 end
        if c == "\\" then
            local e = text:sub(i + 1, i + 1)
            local simple = { b = "\b", f = "\f", n = "\n", r = "\r", t = "\t", ['"'] = '"', ["\\"] = "\\", ["/"] = "/" }
            if e == "u" then
                out[#out + 1] = utf8.char(tonumber(text:sub(i + 2, i + 5), 16))
                i = i + 6
            elseif simple[e] then
                out[#out + 1] = simple[e]
                i = i + 2
            else
                error("bad escape at " .. i)
            end
        else
            out[#out + 1] = c
            i = i + 1
        end
    end
    error("unterminated string")
end

-- The members of an object or the items of an array, from just after its opening bracket: `item` reads one into
-- `result` and gives the position after it.
local function sequence(text, at, close, item)
    local result = {}
    at = skip(text, at)
    if text:sub(at, at) == close then return result, at + 1 end
    while true do
        at = skip(text, item(result, at))
        local sep = text:sub(at, at)
        if sep == close then return result, at + 1 end
        if sep ~= "," then error("expected ',' at " .. at) end
        at = at + 1
    end
end

function decodeValue(text, at)
    at = skip(text, at)
    local c = text:sub(at, at)
    if c == "{" then
        return sequence(text, at + 1, "}", function(result, from)
            local key, after = decodeString(text, skip(text, from))
            after = skip(text, after)
            if text:sub(after, after) ~= ":" then error("expected ':' at " .. after) end
            result[key], after = decodeValue(text, after + 1)
            return after
        end)
    elseif c == "[" then
        return sequence(text, at + 1, "]", function(result, from)
            local value, after = decodeValue(text, from)
            result[#result + 1] = value
            return after
        end)
    elseif c == '"' then
        return decodeString(text, at)
    end
    if text:sub(at, at + 3) == "true" then return true, at + 4 end
    if text:sub(at, at + 4) == "false" then return false, at + 5 end
    if text:sub(at, at + 3) == "null" then return nil, at + 4 end
    local number = text:match("^-?%d+%.?%d*[eE]?[-+]?%d*", at)
    if not number or number == "" then error("unexpected input at " .. at) end
    return tonumber(number), at + #number
end

-- A failed decode gives no table.
function json.decode(text)
    local ok, value = pcall(decodeValue, text, 1)
    if ok then return value end
    return nil
end

return json
