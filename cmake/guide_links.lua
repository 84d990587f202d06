-- guide_links.lua - a pandoc filter for the Windows zip's HTML guides: a
-- link to one of the project's Markdown files points at its HTML copy beside
-- it, a link to LICENSE at LICENSE.txt, so every link finds its file in the zip.
-- Inside a table, a path in code may break only after a "/" or "\": it
-- becomes one <code> per part with a <wbr> between them, each part kept on
-- one line by the template, so a narrow column never splits a file's name.
function Link(link)
  local target, fragment = link.target:match("^([^#]*)(.*)$")
  if target:match("^[%w.-]+%.md$") then
    link.target = target:gsub("%.md$", ".html") .. fragment
  elseif target == "LICENSE" then
    link.target = "LICENSE.txt" .. fragment
  end
  return link
end

local function escaped(text)
  return (text:gsub("&", "&amp;"):gsub("<", "&lt;"):gsub(">", "&gt;"))
end

local function breakable_path(code)
  if not code.text:find("[/\\]") then
    return nil
  end
  local parts = {}
  for part in code.text:gmatch("[^/\\]*[/\\]?") do
    if part ~= "" then
      table.insert(parts, "<code>" .. escaped(part) .. "</code>")
    end
  end
  return pandoc.RawInline("html", table.concat(parts, "<wbr>"))
end

function Table(tbl)
  return pandoc.walk_block(tbl, {Code = breakable_path})
end
