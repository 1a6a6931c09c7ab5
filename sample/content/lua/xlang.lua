-- The word module: texts of the current language by number or by key.
local xlang = { language = "en", words = {} }

local texts = {
    en = { title = "Keln sample", updating = "Updating", ready = "Ready", [1] = "Updating", [2] = "Ready" },
}

function xlang.init(language)
    xlang.language = language
    xlang.words = texts[language] or {}
end

function xlang.getWord(id)
    return xlang.words[id] or ""
end

function xlang.get(key)
    return xlang.words[key] or key
end

return xlang
